#pragma once
// An in-memory spooler for tests: fixed printers, recorded jobs, and failures
// on request.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "printer/spooler.h"

namespace varnel {

class MemorySpooler : public Spooler {
 public:
  struct Job {
    std::string printer;
    std::string bytes;
  };

  explicit MemorySpooler(std::vector<PrinterInfo> printers = {}) : printers_(std::move(printers)) {}

  std::vector<PrinterInfo> EnumPrinters(Deadline deadline) override;
  // Job ids are 1, 2, ... in the order jobs are taken.
  Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                          Deadline deadline) override;
  // What SetDelivery gave for the printer; completed otherwise.
  Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                     Deadline deadline) override;
  void BeginBatch(Deadline deadline) override;
  void EndBatch() override;

  // Jobs that were accepted, in order.
  const std::vector<Job>& jobs() const { return jobs_; }
  // Number of SubmitRawJob calls, accepted or not.
  int calls() const { return calls_; }
  // Printers that refuse every job (kNotAccepting).
  void Reject(const std::string& printer) { rejecting_.insert(printer); }
  // A printer whose every job is refused for this reason.
  void Refuse(const std::string& printer, FailureReason reason) { refusing_[printer] = reason; }
  // Batches begun and ended, and for each SubmitRawJob and AwaitJobs call the
  // number of the batch it ran in (1, 2, ...; 0 outside any).
  int batches() const { return batches_; }
  const std::vector<int>& call_batches() const { return call_batches_; }
  // Make the call with this 0-based number fail (kRefused).
  void FailCall(int call) { failing_calls_.insert(call); }
  // What AwaitJobs reports for the printer's jobs.
  void SetDelivery(const std::string& printer, Delivery d) { deliveries_[printer] = std::move(d); }
  // Make EnumPrinters run out of memory.
  void SetNoMemory(bool on) { no_memory_ = on; }
  // Deadlines seen by SubmitRawJob, in call order.
  const std::vector<Deadline>& deadlines() const { return deadlines_; }
  // The jobs and deadline of each AwaitJobs call, in call order.
  struct Await {
    std::vector<int> jobs;
    Deadline deadline;
  };
  const std::vector<Await>& awaits() const { return awaits_; }

 private:
  std::vector<PrinterInfo> printers_;
  std::vector<Job> jobs_;
  std::vector<Deadline> deadlines_;
  std::vector<Await> awaits_;
  std::set<std::string> rejecting_;
  std::set<int> failing_calls_;
  std::map<std::string, Delivery> deliveries_;
  std::map<std::string, FailureReason> refusing_;
  std::vector<int> call_batches_;
  int batches_ = 0;
  int open_batch_ = 0;
  int calls_ = 0;
  bool no_memory_ = false;
};

}  // namespace varnel
