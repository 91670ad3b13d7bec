#pragma once
// The spooler on CUPS: the scheduler named by libcups' own configuration
// (CUPS_SERVER, client.conf), its local queues, and raw jobs.
#include "printer/spooler.h"

namespace varnel {

class CupsSpooler : public Spooler {
 public:
  std::vector<PrinterInfo> EnumPrinters(Deadline deadline) override;
  // kNoScheduler when nothing listens, kNoAnswer when the server does not
  // answer properly within the deadline (no reply, a reply that is none,
  // one over the size cap).
  PrinterListing ListPrinters(Deadline deadline) override;
  Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                          Deadline deadline) override;
  // Asks the scheduler for the jobs' states and the queue's state until the
  // jobs are done, the queue is stopped, or the deadline comes.
  Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                     Deadline deadline) override;
};

// A queue name the scheduler could hold: 1..127 bytes, no control bytes, no
// space and none of / \ ? ' " #. Anything else never reaches the network.
bool IsValidQueueName(const std::string& name);

// Makes libcups read CUPS_SERVER and client.conf again: it keeps the server it
// found at its first use for the life of the thread.
void ForgetCupsServer();

}  // namespace varnel
