// The only file that talks to libcups. Every libcups object is freed in the
// function that obtained it; every wait is bounded by the caller's deadline.
#include "cups_spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace varnel {
namespace {

// How long one wait on the socket lasts before the deadline is looked at again.
constexpr double kPollSeconds = 0.2;
// Cancelling a half-made job gets at least this long, even after the deadline,
// so that a job is not left behind for want of a moment.
constexpr auto kCleanupGrace = std::chrono::milliseconds(500);

int MillisecondsLeft(Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// Called by libcups whenever a wait times out: keep waiting until the deadline.
int KeepWaiting(http_t*, void* user_data) {
  return Clock::now() < *static_cast<const Deadline*>(user_data) ? 1 : 0;
}

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// A connection to the configured scheduler whose every wait ends by *deadline.
// The deadline is held by reference: the caller may extend it for clean-up.
Http Connect(const Deadline* deadline) {
  const int msec = MillisecondsLeft(*deadline);
  if (msec <= 0) return nullptr;
  Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec,
                         nullptr));
  if (!http) return nullptr;
  httpSetTimeout(http.get(), kPollSeconds, KeepWaiting, const_cast<Deadline*>(deadline));
  return http;
}

// Queues of this scheduler: no network-only or remote printers, no instances,
// no temporary queues made for discovered printers.
bool IsLocalQueue(const cups_dest_t& dest) {
  if (dest.instance) return false;
  const char* type = cupsGetOption("printer-type", dest.num_options, dest.options);
  if (!type) return false;
  const long flags = std::strtol(type, nullptr, 10);
  if (flags & (CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED)) return false;
  const char* temporary = cupsGetOption("printer-is-temporary", dest.num_options, dest.options);
  return !(temporary && std::string(temporary) == "true");
}

}  // namespace

bool IsValidQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == 127 || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' ||
        c == '#') {
      return false;
    }
  }
  return true;
}

std::vector<PrinterInfo> CupsSpooler::EnumPrinters(Deadline deadline) {
  std::vector<PrinterInfo> printers;
  Http http = Connect(&deadline);
  if (!http) return printers;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http.get(), &dests);
  // The user's default as libcups decides it (LPDEST, PRINTER, lpoptions, the
  // scheduler); an instance as default marks its queue.
  const cups_dest_t* def = cupsGetDest(nullptr, nullptr, count, dests);
  for (int i = 0; i < count; ++i) {
    if (!IsLocalQueue(dests[i])) continue;
    const bool is_default = def && std::string(def->name) == dests[i].name;
    printers.push_back({dests[i].name, is_default});
  }
  cupsFreeDests(count, dests);
  return printers;
}

bool CupsSpooler::SendRawJob(const std::string& printer, const char* bytes, std::size_t count,
                             Deadline deadline) {
  if (!IsValidQueueName(printer)) return false;
  Http http = Connect(&deadline);
  if (!http) return false;
  const char* name = printer.c_str();
  const int job = cupsCreateJob(http.get(), name, kJobName, 0, nullptr);
  if (job <= 0) return false;
  bool ok = cupsStartDocument(http.get(), name, job, kJobName, CUPS_FORMAT_RAW, 1) ==
            HTTP_STATUS_CONTINUE;
  if (ok) {
    // No write for no bytes: a zero-length write would end the request body.
    if (count > 0) ok = cupsWriteRequestData(http.get(), bytes, count) == HTTP_STATUS_CONTINUE;
    // Finished even after a failed write, so that the request is complete
    // before the cancel goes out on the same connection.
    ok = cupsFinishDocument(http.get(), name) < IPP_STATUS_REDIRECTION_OTHER_SITE && ok;
  }
  if (!ok) {
    deadline = std::max(deadline, Clock::now() + kCleanupGrace);
    cupsCancelJob2(http.get(), name, job, 0);
  }
  return ok;
}

}  // namespace varnel
