// The only file that talks to libcups. Every libcups object is freed in the
// function that obtained it; every wait is bounded by the caller's deadline.
#include "cups_spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <thread>

#include "cups_access.h"

namespace varnel {
namespace {

// How long one wait on the socket lasts before the deadline is looked at again.
constexpr double kPollSeconds = 0.2;
// Cancelling a half-made job gets at least this long, even after the deadline,
// so that a job is not left behind for want of a moment.
constexpr auto kCleanupGrace = std::chrono::milliseconds(500);
// Waiting for delivery asks often while a set of raw jobs is normally done
// (the scheduler runs one backend per job, some milliseconds each; each
// question is one short request), then less and less often, for a device
// that does not answer.
constexpr auto kFirstJobPoll = std::chrono::milliseconds(5);
constexpr auto kSteadyPollFor = std::chrono::milliseconds(300);
constexpr auto kJobPollStep = std::chrono::milliseconds(5);
constexpr auto kLastJobPoll = std::chrono::milliseconds(100);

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
Http Connect(const Deadline* deadline, http_encryption_t encryption = cupsEncryption()) {
  const int msec = MillisecondsLeft(*deadline);
  if (msec <= 0) return nullptr;
  Http http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, encryption, 1, msec, nullptr));
  if (!http) return nullptr;
  httpSetTimeout(http.get(), kPollSeconds, KeepWaiting, const_cast<Deadline*>(deadline));
  return http;
}

// The scheduler's own queues: not remote, not discovered on the network.
constexpr int kNotLocal = CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED;

// "ipp://localhost:PORT/printers/NAME", as the scheduler names its queues.
std::string PrinterUri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return uri;
}

// The user's default queue as libcups decides it (LPDEST, PRINTER, lpoptions,
// then the scheduler), without an instance part.
std::string DefaultQueue(http_t* http) {
  const char* def = cupsGetDefault2(http);
  std::string name = def ? def : "";
  return name.substr(0, name.find('/'));
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool Succeeded() {
  return cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

}  // namespace

// One connection with what its server asked of the user; `deadline` may grow
// by the time the user took to answer.
struct CupsSpooler::Connection {
  Deadline deadline;
  Http http;
  PasswordState auth;
};

namespace {

using Connection = CupsSpooler::Connection;

// Why a request got no good answer: the deadline first (a server that stops
// answering ends there), then a refusal of who the user is (libcups reports
// it without a response), then what the scheduler said.
FailureReason ReasonOfLastError(bool answered, const Connection& c) {
  if (MillisecondsLeft(c.deadline) <= 0) return FailureReason::kDeadline;
  if (const FailureReason why = AccessReason(cupsLastError(), c.auth); why != FailureReason::kNone)
    return why;
  if (!answered) return FailureReason::kNoScheduler;
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return FailureReason::kNoSuchPrinter;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return FailureReason::kNotAccepting;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return FailureReason::kNoScheduler;
    default:
      return FailureReason::kRefused;
  }
}

// Create-Job on our own connection. (cupsCreateJob looks the printer up again,
// and on a slow server falls back to connections without any time bound.)
Submission CreateJob(const Connection& c, const std::string& name) {
  http_t* http = c.http.get();
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  ipp_t* response = cupsDoRequest(http, request, ("/printers/" + name).c_str());
  Submission result;
  if (response && Succeeded()) {
    if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
      result.job = ippGetInteger(id, 0);
    }
  }
  if (result.job <= 0) result = {0, ReasonOfLastError(response != nullptr, c)};
  ippDelete(response);
  return result;
}

// The state of one job; 0 when the scheduler no longer knows it, -1 when it
// did not answer.
int JobState(http_t* http, const std::string& name, int job) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  ipp_t* response = cupsDoRequest(http, request, "/");
  int state = -1;
  if (response && Succeeded()) {
    ipp_attribute_t* attr = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    state = attr ? ippGetInteger(attr, 0) : -1;
  } else if (response && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    state = 0;
  }
  ippDelete(response);
  return state;
}

struct QueueState {
  bool stopped = false;
  std::vector<std::string> reasons;  // printer-state-reasons, "none" left out
};

// The keywords only: the scheduler's printer-state-message is English prose
// that the user would get untranslated.
std::vector<std::string> StateReasons(ipp_t* response) {
  std::vector<std::string> reasons;
  ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_ZERO);
  for (int i = 0; a && i < ippGetCount(a); ++i) {
    const char* reason = ippGetString(a, i, nullptr);
    if (reason && *reason && std::string_view(reason) != "none") reasons.push_back(reason);
  }
  return reasons;
}

QueueState GetQueueState(http_t* http, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  static const char* const kAttrs[] = {"printer-state", "printer-state-reasons"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kAttrs);
  ipp_t* response = cupsDoRequest(http, request, "/");
  QueueState q;
  if (response && Succeeded()) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      q.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    q.reasons = StateReasons(response);
  }
  ippDelete(response);
  return q;
}

// Close-Job: a job without documents is complete (the scheduler refuses an
// empty document).
bool CloseJob(http_t* http, const std::string& name, int job) {
  ipp_t* request = ippNewRequest(IPP_OP_CLOSE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippDelete(cupsDoRequest(http, request, ("/printers/" + name).c_str()));
  return cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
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

void ForgetCupsServer() {
  cupsSetServer(nullptr);
}

CupsSpooler::CupsSpooler() = default;
CupsSpooler::CupsSpooler(CupsAccess access) : access_(std::move(access)) {}
CupsSpooler::~CupsSpooler() = default;

std::unique_ptr<Connection> CupsSpooler::Open(Deadline deadline, FailureReason* why) const {
  auto c = std::make_unique<Connection>();
  c->deadline = deadline;
  c->auth.deadline = &c->deadline;
  c->http = Connect(&c->deadline, EncryptionFor(access_));
  if (!c->http) {
    *why =
        MillisecondsLeft(c->deadline) <= 0 ? FailureReason::kDeadline : FailureReason::kNoScheduler;
    // A server that answers in the clear but not encrypted is not "not running".
    if (*why == FailureReason::kNoScheduler && access_.encrypt && Connect(&c->deadline))
      *why = FailureReason::kNoEncryption;
    return nullptr;
  }
  ApplyAccess(access_, &c->auth);
  return c;
}

Connection* CupsSpooler::Use(Deadline deadline, std::unique_ptr<Connection>& own,
                             FailureReason* why) {
  if (!batch_) {
    own = Open(deadline, why);
    return own.get();
  }
  // The batch's calls share its deadline (moved on by the time spent asking).
  if (!batch_->http) {
    *why = batch_failure_;
    return nullptr;
  }
  // As a new connection would not be made: no request once the time is up.
  if (MillisecondsLeft(batch_->deadline) <= 0) {
    *why = FailureReason::kDeadline;
    return nullptr;
  }
  ApplyAccess(access_, &batch_->auth);  // another connection may have used this thread
  return batch_.get();
}

void CupsSpooler::BeginBatch(Deadline deadline) {
  batch_failure_ = FailureReason::kNone;
  batch_ = Open(deadline, &batch_failure_);
  // Without a connection the batch's calls fail alike, with the same reason.
  if (!batch_) {
    batch_ = std::make_unique<Connection>();
    batch_->deadline = deadline;
  }
}

void CupsSpooler::EndBatch() {
  batch_.reset();
}

std::vector<PrinterInfo> CupsSpooler::EnumPrinters(Deadline deadline) {
  std::vector<PrinterInfo> printers;
  FailureReason why;
  // Its own connection: the list may be read on another thread than a batch.
  const std::unique_ptr<Connection> c = Open(deadline, &why);
  if (!c) return printers;
  http_t* const http = c->http.get();
  // CUPS-Get-Printers on our connection; cupsGetDests2 would also browse the
  // network and ask for the default on a connection of its own.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttrs[] = {"printer-name", "printer-type", "printer-is-temporary"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                kAttrs);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", 0);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask", kNotLocal);
  ipp_t* response = cupsDoRequest(http, request, "/");
  if (!response) return printers;
  // One group of printer attributes per queue, in the scheduler's order.
  std::string name;
  int type = 0;
  bool temporary = false;
  auto flush = [&] {
    if (!name.empty() && !(type & kNotLocal) && !temporary) printers.push_back({name, false});
    name.clear();
    type = 0;
    temporary = false;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* attr = ippGetName(a);
    if (!attr || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
      flush();
      continue;
    }
    const std::string key = attr;
    if (key == "printer-name" && ippGetValueTag(a) == IPP_TAG_NAME) {
      name = ippGetString(a, 0, nullptr);
    } else if (key == "printer-type" && ippGetValueTag(a) == IPP_TAG_ENUM) {
      type = ippGetInteger(a, 0);
    } else if (key == "printer-is-temporary" && ippGetValueTag(a) == IPP_TAG_BOOLEAN) {
      temporary = ippGetBoolean(a, 0);
    }
  }
  flush();
  ippDelete(response);
  const std::string def = printers.empty() ? "" : DefaultQueue(http);
  for (PrinterInfo& p : printers) p.is_default = SameName(p.name, def);
  return printers;
}

Submission CupsSpooler::SubmitRawJob(const std::string& printer, const char* bytes,
                                     std::size_t count, Deadline deadline) {
  if (!IsValidQueueName(printer)) return {0, FailureReason::kNoSuchPrinter};
  std::unique_ptr<Connection> own;
  FailureReason unreached = FailureReason::kNone;
  Connection* const c = Use(deadline, own, &unreached);
  if (!c) return {0, unreached};
  http_t* const http = c->http.get();
  const char* name = printer.c_str();
  const Submission created = CreateJob(*c, printer);
  if (!created.taken()) return created;
  const int job = created.job;
  if (count == 0) {
    if (CloseJob(http, printer, job)) return created;
    const FailureReason why = ReasonOfLastError(true, *c);
    c->deadline = std::max(c->deadline, Clock::now() + kCleanupGrace);
    cupsCancelJob2(http, name, job, 0);
    return {0, why};
  }
  bool ok =
      cupsStartDocument(http, name, job, kJobName, CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
  if (ok) {
    ok = cupsWriteRequestData(http, bytes, count) == HTTP_STATUS_CONTINUE;
    // Finished even after a failed write, so that the request is complete
    // before the cancel goes out on the same connection.
    ok = cupsFinishDocument(http, name) < IPP_STATUS_REDIRECTION_OTHER_SITE && ok;
  }
  if (ok) return created;
  const FailureReason why = ReasonOfLastError(true, *c);
  c->deadline = std::max(c->deadline, Clock::now() + kCleanupGrace);
  cupsCancelJob2(http, name, job, 0);
  return {0, why};
}

Delivery CupsSpooler::AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                                Deadline deadline) {
  // Every job was taken: from here on, whatever goes wrong, they wait in the queue.
  std::unique_ptr<Connection> own;
  FailureReason unreached = FailureReason::kNone;
  Connection* const c = Use(deadline, own, &unreached);
  if (!c) return Delivery::Waiting({});
  http_t* const http = c->http.get();
  deadline = c->deadline;
  std::vector<int> open = jobs;
  auto pause = kFirstJobPoll;
  const Deadline steadyUntil = Clock::now() + kSteadyPollFor;
  for (;;) {
    for (auto it = open.begin(); it != open.end();) {
      const int state = JobState(http, printer, *it);
      if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return Delivery::Failed(FailureReason::kJobStopped);
      // A job the scheduler no longer knows was finished and purged.
      it = state == IPP_JSTATE_COMPLETED || state == 0 ? open.erase(it) : it + 1;
    }
    if (open.empty()) return Delivery::Completed();
    const QueueState queue = GetQueueState(http, printer);
    // A stopped queue holds its jobs until someone resumes it: no use waiting.
    if (queue.stopped || Clock::now() + pause >= deadline) return Delivery::Waiting(queue.reasons);
    std::this_thread::sleep_for(pause);
    if (Clock::now() >= steadyUntil) pause = std::min(pause + kJobPollStep, kLastJobPoll);
  }
}

}  // namespace varnel
