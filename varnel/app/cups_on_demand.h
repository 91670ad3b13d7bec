#pragma once
// The window's spooler on CUPS, loaded when it is first used: the window's
// library links no libcups (two dozen libraries: TLS, Kerberos, p11-kit) and
// takes the spooler from the command line's private library, which holds it
// already, on the thread that first reads the printer list. Until then the
// first frame pays for none of it. Standard C++ and libdl only.
#include <memory>
#include <mutex>

#include "printer/cups_spooler.h"

namespace app {

class CupsOnDemand : public varnel::Spooler {
 public:
  explicit CupsOnDemand(varnel::CupsAccess access);
  ~CupsOnDemand() override;

  varnel::PrinterListing ListPrinters(varnel::Deadline deadline) override;
  std::vector<varnel::PrinterInfo> EnumPrinters(varnel::Deadline deadline) override;
  varnel::Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                                  varnel::Deadline deadline) override;
  varnel::Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                             varnel::Deadline deadline) override;
  void BeginBatch(varnel::Deadline deadline) override;
  void EndBatch() override;

 private:
  // The spooler, loaded on the first call; null when its library cannot be
  // loaded (said once on standard error), and every call then fails as
  // with no scheduler.
  varnel::Spooler* Loaded();

  varnel::CupsAccess m_access;
  std::once_flag m_once;
  std::unique_ptr<varnel::Spooler> m_spooler;
};

}  // namespace app
