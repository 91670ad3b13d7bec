#pragma once
// The spooler on CUPS: the scheduler named by libcups' own configuration
// (CUPS_SERVER, client.conf), its local queues, and raw jobs.
#include "spooler.h"

namespace varnel {

class CupsSpooler : public Spooler {
 public:
  std::vector<PrinterInfo> EnumPrinters(Deadline deadline) override;
  bool SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                  Deadline deadline) override;
};

// A queue name the scheduler could hold: 1..127 bytes, no control bytes, no
// space and none of / \ ? ' " #. Anything else never reaches the network.
bool IsValidQueueName(const std::string& name);

// Makes libcups read CUPS_SERVER and client.conf again: it keeps the server it
// found at its first use for the life of the thread.
void ForgetCupsServer();

}  // namespace varnel
