#pragma once
// The print spooler as the wizard uses it: a list of local printers and one
// raw job per byte string. Implementations: CupsSpooler, MemorySpooler.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "printer/delivery.h"

namespace varnel {

using Clock = std::chrono::steady_clock;
// The moment by which a call must have returned, whatever the server does.
using Deadline = Clock::time_point;

// The job and document name of every job the wizard makes.
inline constexpr const char* kJobName = "Halvey Command";

struct PrinterInfo {
  std::string name;
  bool is_default = false;
  bool operator==(const PrinterInfo&) const = default;
};

// The printer to start with: `remembered` while it is listed, else the
// default (the last one marked, as the spooler lists them); -1 for none.
int PreselectedIndex(const std::vector<PrinterInfo>& printers, const std::string& remembered);

// What became of one job handed to the spooler: its id, or why it was not taken.
struct Submission {
  int job = 0;  // the spooler's job id, > 0 when the job was taken whole
  FailureReason reason = FailureReason::kNone;
  bool taken() const { return job > 0; }
};

// The local queues, or why the spooler could not list them.
struct PrinterListing {
  std::vector<PrinterInfo> printers;
  // kNone when listed (no queue at all is a list too); else kNoScheduler,
  // kNoAnswer (the server did not answer properly) or kDeadline.
  FailureReason failure = FailureReason::kNone;
  bool listed() const { return failure == FailureReason::kNone; }
};

class Spooler {
 public:
  virtual ~Spooler() = default;
  // EnumPrinters with the reason of a failure; a spooler that cannot fail
  // lists what EnumPrinters gives.
  virtual PrinterListing ListPrinters(Deadline deadline) { return {EnumPrinters(deadline)}; }
  // The local queues in a stable order; empty when there are none or the
  // spooler cannot be reached before the deadline.
  virtual std::vector<PrinterInfo> EnumPrinters(Deadline deadline) = 0;
  // One raw job holding exactly these bytes (none is fine). Taken only when the
  // job was submitted with every byte; on failure nothing is left behind.
  virtual Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                                  Deadline deadline) = 0;
  // Waits, until the deadline at the latest, for the spooler to report every
  // one of `jobs` on `printer` as delivered to the device. Completed when all
  // were, failed (kJobStopped) as soon as one was aborted or cancelled, else
  // waiting with the queue's state. A spooler that cannot tell says completed.
  virtual Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                             Deadline deadline);
  // Between BeginBatch and EndBatch, SubmitRawJob and AwaitJobs share what
  // they can: on CUPS one connection, and so one authentication, for all the
  // documents of a Set or Release. Without a batch each call stands alone.
  virtual void BeginBatch(Deadline deadline);
  virtual void EndBatch() {}

  // SubmitRawJob, reduced to whether the job was taken.
  bool SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                  Deadline deadline) {
    return SubmitRawJob(printer, bytes, count, deadline).taken();
  }
};

// BeginBatch for as long as it lives.
class SpoolerBatch {
 public:
  SpoolerBatch(Spooler& spooler, Deadline deadline) : spooler_(spooler) {
    spooler_.BeginBatch(deadline);
  }
  ~SpoolerBatch() { spooler_.EndBatch(); }
  SpoolerBatch(const SpoolerBatch&) = delete;
  SpoolerBatch& operator=(const SpoolerBatch&) = delete;

 private:
  Spooler& spooler_;
};

}  // namespace varnel
