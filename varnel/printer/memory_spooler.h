#pragma once
// An in-memory spooler for tests: fixed printers, recorded jobs, and failures
// on request.
#include <set>
#include <string>
#include <vector>

#include "spooler.h"

namespace varnel {

class MemorySpooler : public Spooler {
 public:
  struct Job {
    std::string printer;
    std::string bytes;
  };

  explicit MemorySpooler(std::vector<PrinterInfo> printers = {}) : printers_(std::move(printers)) {}

  std::vector<PrinterInfo> EnumPrinters(Deadline deadline) override;
  bool SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                  Deadline deadline) override;

  // Jobs that were accepted, in order.
  const std::vector<Job>& jobs() const { return jobs_; }
  // Number of SendRawJob calls, accepted or not.
  int calls() const { return calls_; }
  // Printers that refuse every job.
  void Reject(const std::string& printer) { rejecting_.insert(printer); }
  // Make the call with this 0-based number fail.
  void FailCall(int call) { failing_calls_.insert(call); }
  // Make EnumPrinters run out of memory.
  void SetNoMemory(bool on) { no_memory_ = on; }
  // Deadlines seen by SendRawJob, in call order.
  const std::vector<Deadline>& deadlines() const { return deadlines_; }

 private:
  std::vector<PrinterInfo> printers_;
  std::vector<Job> jobs_;
  std::vector<Deadline> deadlines_;
  std::set<std::string> rejecting_;
  std::set<int> failing_calls_;
  int calls_ = 0;
  bool no_memory_ = false;
};

}  // namespace varnel
