/*
 * Picks the printer to start with and gives spoolers without delivery tracking or batching their
 * default behaviour.
 */
#include "printer/spooler.h"

namespace varnel {

int PreselectedIndex(const std::vector<PrinterInfo>& printers, const std::string& remembered) {
  int chosen = -1;
  for (std::size_t i = 0; i < printers.size(); ++i) {
    if (!remembered.empty() && printers[i].name == remembered) return static_cast<int>(i);
    // No early return here: a remembered name further down still wins.
    if (printers[i].is_default) chosen = static_cast<int>(i);
  }
  return chosen;
}

Delivery Spooler::AwaitJobs(const std::string&, const std::vector<int>&, Deadline) {
  return Delivery::Completed();
}

void Spooler::BeginBatch(Deadline) {}

}  // namespace varnel
