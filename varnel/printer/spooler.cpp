#include "spooler.h"

namespace varnel {

Delivery Spooler::AwaitJobs(const std::string&, const std::vector<int>&, Deadline) {
  return Delivery::Completed();
}

}  // namespace varnel
