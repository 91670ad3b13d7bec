// What Set and Release tell the user, for each outcome of the jobs.
#include "app/delivery_message.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

using app::DeliveryMessage;
using app::SendAction;
using varnel::Delivery;
using varnel::FailureReason;

// UTF-8 source text to code page 949 bytes, by the C library, as a check
// independent of the converter of the code.
std::string ToCp949(const std::string& utf8) {
  iconv_t cd = iconv_open("UHC", "UTF-8");  // the C library's name for the Windows code page 949
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = utf8, out(utf8.size() * 2, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  EXPECT_NE(iconv(cd, &src, &src_left, &dst, &dst_left), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

struct Row {
  SendAction action;
  Delivery delivery;
  const char* expected;  // UTF-8
};

TEST(DeliveryMessage, EachOutcomeHasItsOwnWords) {
  const Row rows[] = {
      {SendAction::kSet, Delivery::Completed(), "프린터 설정이 변경되었습니다."},
      {SendAction::kRelease, Delivery::Completed(), "프린터 설정이 초기화되었습니다."},
      {SendAction::kSet, Delivery::Waiting({"offline-report", "cover-open-error"}),
       "설정이 프린터(사무실)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.\n"
       "대기열 상태: 오프라인, 덮개 열림"},
      // A reason without a text of ours: its keyword.
      {SendAction::kSet, Delivery::Waiting({"paused", "spool-area-full"}),
       "설정이 프린터(사무실)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.\n"
       "대기열 상태: 일시 중지됨, spool-area-full"},
      {SendAction::kRelease, Delivery::Waiting({}),
       "설정이 프린터(사무실)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kNoScheduler),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n인쇄 스풀러가 실행되고 있지 않습니다."},
      {SendAction::kRelease, Delivery::Failed(FailureReason::kNoAnswer),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n인쇄 서버가 응답하지 않습니다."},
      {SendAction::kRelease, Delivery::Failed(FailureReason::kNoSuchPrinter),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n프린터를 찾을 수 없습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kNotAccepting),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n프린터 대기열이 작업을 받지 않습니다."},
      // Refusals about who the user is each name their own cause, never "not running".
      {SendAction::kSet, Delivery::Failed(FailureReason::kAuthRequired),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n인쇄 서버가 사용자 인증을 요구합니다."},
      {SendAction::kRelease, Delivery::Failed(FailureReason::kAuthRefused),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n"
       "인쇄 서버가 사용자 이름 또는 암호를 받아들이지 않았습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kForbidden),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n"
       "인쇄 서버의 정책상 이 사용자는 이 프린터에 인쇄할 수 없습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kNoEncryption),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n인쇄 서버와 암호화된 연결을 만들지 "
       "못했습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kDeadline),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n"
       "인쇄 스풀러가 제한 시간 안에 작업을 모두 받지 못했습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kRefused),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n인쇄 스풀러가 작업을 거부했습니다."},
      {SendAction::kRelease, Delivery::Failed(FailureReason::kJobStopped),
       "프린터(사무실)에 설정을 보내지 못했습니다.\n작업이 중단되었거나 취소되었습니다."},
      {SendAction::kSet, Delivery::Failed(FailureReason::kNoPrinter), "프린터를 선택하십시오."},
      {SendAction::kRelease, Delivery::Failed(FailureReason::kNoPrinter), "프린터를 선택하십시오."},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DeliveryMessage(row.action, row.delivery, ToCp949("사무실")), ToCp949(row.expected))
        << row.expected;
  }
}

}  // namespace
