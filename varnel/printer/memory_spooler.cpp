#include "memory_spooler.h"

#include <algorithm>
#include <new>

namespace varnel {

std::vector<PrinterInfo> MemorySpooler::EnumPrinters(Deadline) {
  if (no_memory_) throw std::bad_alloc();
  return printers_;
}

bool MemorySpooler::SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                               Deadline deadline) {
  const int call = calls_++;
  deadlines_.push_back(deadline);
  const bool known = std::any_of(printers_.begin(), printers_.end(),
                                 [&](const PrinterInfo& p) { return p.name == printer; });
  if (!known || rejecting_.count(printer) || failing_calls_.count(call) ||
      Clock::now() >= deadline) {
    return false;
  }
  jobs_.push_back({printer, std::string(bytes, count)});
  return true;
}

}  // namespace varnel
