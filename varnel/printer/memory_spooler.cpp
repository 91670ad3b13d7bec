/*
 * Plays a spooler without any printer: each submission is logged, then either refused by the rules
 * a test has set or stored as a job. Waiting for jobs returns a prepared answer at once, and both
 * kinds of call note the batch that was open.
 */
#include "printer/memory_spooler.h"

#include <algorithm>
#include <new>

namespace varnel {

std::vector<PrinterInfo> MemorySpooler::EnumPrinters(Deadline) {
  if (no_memory_) throw std::bad_alloc();
  return printers_;
}

Submission MemorySpooler::SubmitRawJob(const std::string& printer, const char* bytes,
                                       std::size_t count, Deadline deadline) {
  // Counted and logged before the checks, so refused calls use up numbers too and call 0 is the
  // very first one.
  const int call = calls_++;
  deadlines_.push_back(deadline);
  call_batches_.push_back(open_batch_);
  const bool known = std::any_of(printers_.begin(), printers_.end(),
                                 [&](const PrinterInfo& p) { return p.name == printer; });
  // The first matching check decides: an unknown printer hides a Reject, which hides a Refuse,
  // then a FailCall, and last a deadline that has passed.
  if (!known) return {0, FailureReason::kNoSuchPrinter};
  if (rejecting_.count(printer)) return {0, FailureReason::kNotAccepting};
  if (auto it = refusing_.find(printer); it != refusing_.end()) return {0, it->second};
  if (failing_calls_.count(call)) return {0, FailureReason::kRefused};
  if (Clock::now() >= deadline) return {0, FailureReason::kDeadline};
  jobs_.push_back({printer, std::string(bytes, count)});
  // The size after the push is the id, so the first job gets 1 and 0 is left for refusals.
  return {static_cast<int>(jobs_.size()), FailureReason::kNone};
}

Delivery MemorySpooler::AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                                  Deadline deadline) {
  awaits_.push_back({jobs, deadline});
  call_batches_.push_back(open_batch_);
  auto it = deliveries_.find(printer);
  return it == deliveries_.end() ? Delivery::Completed() : it->second;
}

void MemorySpooler::BeginBatch(Deadline) {
  // The total keeps growing while the open number falls back to 0 at the end, so a second batch is
  // 2.
  open_batch_ = ++batches_;
}

void MemorySpooler::EndBatch() {
  open_batch_ = 0;
}

}  // namespace varnel
