#pragma once
// The print spooler as the wizard uses it: a list of local printers and one
// raw job per byte string. Implementations: CupsSpooler, MemorySpooler.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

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

class Spooler {
 public:
  virtual ~Spooler() = default;
  // The local queues in a stable order; empty when there are none or the
  // spooler cannot be reached before the deadline.
  virtual std::vector<PrinterInfo> EnumPrinters(Deadline deadline) = 0;
  // One raw job holding exactly these bytes (none is fine). True only when the
  // job was submitted with every byte; on failure nothing is left behind.
  virtual bool SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                          Deadline deadline) = 0;
};

}  // namespace varnel
