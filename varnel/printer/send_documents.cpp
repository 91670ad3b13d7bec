#include "send_documents.h"

namespace varnel {
namespace {

// Code page 949 bytes of the messages.
// "프린터 설정이 변경되었습니다."
constexpr char kSetDone[] =
    "\xc7\xc1\xb8\xb0\xc5\xcd \xbc\xb3\xc1\xa4\xc0\xcc \xba\xaf\xb0\xe6\xb5\xc7\xbe\xfa\xbd\xc0"
    "\xb4\xcf\xb4\xd9.";
// "프린터 설정이 초기화되었습니다."
constexpr char kReleaseDone[] =
    "\xc7\xc1\xb8\xb0\xc5\xcd \xbc\xb3\xc1\xa4\xc0\xcc \xc3\xca\xb1\xe2\xc8\xad\xb5\xc7\xbe\xfa"
    "\xbd\xc0\xb4\xcf\xb4\xd9.";
// "프린터(" NAME ")에 설정을 보내지 못했습니다."
constexpr char kFailedHead[] = "\xc7\xc1\xb8\xb0\xc5\xcd(";
constexpr char kFailedTail[] =
    ")\xbf\xa1 \xbc\xb3\xc1\xa4\xc0\xbb \xba\xb8\xb3\xbb\xc1\xf6 \xb8\xf8\xc7\xdf\xbd\xc0\xb4\xcf"
    "\xb4\xd9.";

std::string FailedMessage(const std::string& printer) {
  return kFailedHead + printer + kFailedTail;
}

}  // namespace

bool SendDocuments(Spooler& spooler, const std::string& printer,
                   const std::vector<std::string>& docs, std::chrono::milliseconds budget) {
  const Deadline deadline = Clock::now() + budget;
  bool all_sent = true;
  for (const std::string& doc : docs) {
    if (!spooler.SendRawJob(printer, doc.data(), doc.size(), deadline)) all_sent = false;
  }
  return all_sent;
}

std::string SetResultMessage(bool sent, const std::string& printer) {
  return sent ? kSetDone : FailedMessage(printer);
}

std::string ReleaseResultMessage(bool sent, const std::string& printer) {
  return sent ? kReleaseDone : FailedMessage(printer);
}

}  // namespace varnel
