/*
 * Hands each document to the spooler as a job of its own and, if all were taken, waits for those
 * jobs under the same deadline.
 */
#include "printer/send_documents.h"

namespace varnel {

Delivery SendDocuments(Spooler& spooler, const std::string& printer,
                       const std::vector<std::string>& docs, std::chrono::milliseconds budget) {
  return SendDocumentsBy(spooler, printer, docs, Clock::now() + budget);
}

Delivery SendDocumentsBy(Spooler& spooler, const std::string& printer,
                         const std::vector<std::string>& docs, Deadline deadline) {
  if (printer.empty()) return Delivery::Failed(FailureReason::kNoPrinter);
  // Comes after the printer check, so an empty name opens no batch. It ends on every return below,
  // after AwaitJobs.
  const SpoolerBatch batch(spooler, deadline);
  std::vector<int> jobs;
  FailureReason first_failure = FailureReason::kNone;
  for (const std::string& doc : docs) {
    const Submission s = spooler.SubmitRawJob(printer, doc.data(), doc.size(), deadline);
    if (s.taken()) {
      jobs.push_back(s.job);
    } else if (first_failure == FailureReason::kNone) {
      // A refusal without a reason becomes kRefused; left at kNone it would pass for success
      // below.
      first_failure = s.reason == FailureReason::kNone ? FailureReason::kRefused : s.reason;
    }
  }
  if (first_failure != FailureReason::kNone) return Delivery::Failed(first_failure);
  if (jobs.empty()) return Delivery::Completed();
  return spooler.AwaitJobs(printer, jobs, deadline);
}

}  // namespace varnel
