/*
 * Turns a delivery's outcome into message box text in code page 949. The outcomes are tested in
 * order: completed, waiting, no printer chosen, then the other failures, which may get a second
 * line with the reason. Literals are UTF-8 and are converted piece by piece, while the printer
 * name is inserted as it came, being in code page 949 already.
 */
#include "app/delivery_message.h"

#include <QString>

#include "dialog/cp949.h"
#include "printer/state_reasons.h"

namespace app {
namespace {

using varnel::Delivery;
using varnel::FailureReason;

std::string Cp949(const char* utf8) {
  return dlg::ToCp949(QString::fromUtf8(utf8));
}

// The second line of the failure message.
const char* ReasonLine(FailureReason reason) {
  switch (reason) {
    case FailureReason::kNoScheduler:
      return "인쇄 스풀러가 실행되고 있지 않습니다.";
    case FailureReason::kNoAnswer:
      return "인쇄 서버가 응답하지 않습니다.";
    case FailureReason::kNoSuchPrinter:
      return "프린터를 찾을 수 없습니다.";
    case FailureReason::kNotAccepting:
      return "프린터 대기열이 작업을 받지 않습니다.";
    case FailureReason::kDeadline:
      return "인쇄 스풀러가 제한 시간 안에 작업을 모두 받지 못했습니다.";
    case FailureReason::kRefused:
      return "인쇄 스풀러가 작업을 거부했습니다.";
    case FailureReason::kJobStopped:
      return "작업이 중단되었거나 취소되었습니다.";
    case FailureReason::kAuthRequired:
      return "인쇄 서버가 사용자 인증을 요구합니다.";
    case FailureReason::kAuthRefused:
      return "인쇄 서버가 사용자 이름 또는 암호를 받아들이지 않았습니다.";
    case FailureReason::kForbidden:
      return "인쇄 서버의 정책상 이 사용자는 이 프린터에 인쇄할 수 없습니다.";
    case FailureReason::kNoEncryption:
      return "인쇄 서버와 암호화된 연결을 만들지 못했습니다.";
    // No line for these: kNoPrinter is answered before this is called, and kNone names no cause.
    // The empty string makes the caller leave out the second line.
    case FailureReason::kNone:
    case FailureReason::kNoPrinter:
      break;
  }
  return "";
}

}  // namespace

std::string DeliveryMessage(SendAction action, const Delivery& delivery,
                            const std::string& printer) {
  if (delivery.completed()) {
    return Cp949(action == SendAction::kSet ? "프린터 설정이 변경되었습니다."
                                            : "프린터 설정이 초기화되었습니다.");
  }
  if (delivery.waiting()) {
    std::string text = Cp949("설정이 프린터(") + printer +
                       Cp949(")의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.");
    const std::string state =
        varnel::StateReasonsText(delivery.queue_reasons, varnel::Wording::kKorean);
    // The state text is converted too, so the joined message stays in one encoding; an empty state
    // adds no line.
    if (!state.empty()) text += "\n" + Cp949("대기열 상태: ") + Cp949(state.c_str());
    return text;
  }
  if (delivery.reason == FailureReason::kNoPrinter) return Cp949("프린터를 선택하십시오.");
  // With kNoAnswer, for example, this line is followed by a newline and the sentence that the
  // server does not respond.
  std::string text = Cp949("프린터(") + printer + Cp949(")에 설정을 보내지 못했습니다.");
  const char* line = ReasonLine(delivery.reason);
  if (*line) text += "\n" + Cp949(line);
  return text;
}

}  // namespace app
