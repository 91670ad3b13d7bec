/*
 * Forwards each spooler call to a CUPS spooler taken from a private library, which the first call
 * loads, whichever it is. Loading is tried once per object and its result kept. Without a spooler,
 * calls that return a failure reason give kNoScheduler, EnumPrinters gives an empty list and the
 * batch calls do nothing.
 */
#include "app/cups_on_demand.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "app/library_entries.h"
#include "app/private_library.h"

namespace app {

using varnel::FailureReason;

CupsOnDemand::CupsOnDemand(varnel::CupsAccess access) : m_access(std::move(access)) {}

CupsOnDemand::~CupsOnDemand() = default;

varnel::Spooler* CupsOnDemand::Loaded() {
  // Threads that arrive during the load wait here until it is over. The failure path returns
  // normally, which also counts as done, so a failed load is neither repeated nor reported again.
  std::call_once(m_once, [this] {
    std::error_code ec;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string path = PrivateLibraryPath(kCommandLineLibrary, program);
    // Never closed: the spooler's code and libcups live until the program ends.
    void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Make = varnel::Spooler* (*)(const varnel::CupsAccess*);
    const auto make = handle ? reinterpret_cast<Make>(dlsym(handle, kCupsSpoolerEntry)) : nullptr;
    // Null for an empty path, a failed dlopen or a missing entry. With an empty path no dl call
    // was made here, so dlerror may return null, which must not reach std::string; that case has
    // its own text.
    if (!make) {
      std::cerr << "varnel: the print spooler cannot be reached: "
                << (path.empty() ? std::string("the library ") + kCommandLineLibrary.fromProgram +
                                       " is missing beside " + program
                                 : std::string(dlerror()))
                << "\n";
      return;
    }
    m_spooler.reset(make(&m_access));
  });
  return m_spooler.get();
}

varnel::PrinterListing CupsOnDemand::ListPrinters(varnel::Deadline deadline) {
  if (varnel::Spooler* s = Loaded()) return s->ListPrinters(deadline);
  return {{}, FailureReason::kNoScheduler};
}

std::vector<varnel::PrinterInfo> CupsOnDemand::EnumPrinters(varnel::Deadline deadline) {
  if (varnel::Spooler* s = Loaded()) return s->EnumPrinters(deadline);
  return {};
}

varnel::Submission CupsOnDemand::SubmitRawJob(const std::string& printer, const char* bytes,
                                              std::size_t count, varnel::Deadline deadline) {
  if (varnel::Spooler* s = Loaded()) return s->SubmitRawJob(printer, bytes, count, deadline);
  return {0, FailureReason::kNoScheduler};
}

varnel::Delivery CupsOnDemand::AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                                         varnel::Deadline deadline) {
  if (varnel::Spooler* s = Loaded()) return s->AwaitJobs(printer, jobs, deadline);
  return varnel::Delivery::Failed(FailureReason::kNoScheduler);
}

void CupsOnDemand::BeginBatch(varnel::Deadline deadline) {
  if (varnel::Spooler* s = Loaded()) s->BeginBatch(deadline);
}

void CupsOnDemand::EndBatch() {
  if (varnel::Spooler* s = Loaded()) s->EndBatch();
}

}  // namespace app
