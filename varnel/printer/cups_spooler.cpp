// What the wizard asks of libcups. Every libcups object is freed in the
// function that obtained it; every exchange goes through cups_transport, which
// ends it by the caller's deadline.
#include "printer/cups_spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include "printer/cups_access.h"
#include "printer/cups_transport.h"

namespace varnel {
namespace {

using cups::Connection;
using cups::Exchange;
using cups::Reply;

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

// The scheduler's own queues: not remote, not discovered on the network.
constexpr int kNotLocal = CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED;

// "ipp://localhost:PORT/printers/NAME", as the scheduler names its queues.
std::string PrinterUri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return uri;
}

// The user's default queue as libcups decides it (LPDEST, PRINTER other than
// "lp", then the scheduler's CUPS-Get-Default), without an instance part.
std::string DefaultQueue(Connection& c) {
  const char* env = std::getenv("LPDEST");
  if (!env) {
    env = std::getenv("PRINTER");
    if (env && std::string(env) == "lp") env = nullptr;
  }
  std::string name = env ? env : "";
  if (!env) {
    const Reply reply = Exchange(c, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (reply.ok()) {
      if (ipp_attribute_t* a = ippFindAttribute(reply.ipp, "printer-name", IPP_TAG_NAME))
        name = ippGetString(a, 0, nullptr);
    }
  }
  return name.substr(0, name.find('/'));
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Why a request got no good answer: no proper answer at all (cut at the
// deadline, closed, garbage, over the cap), a refusal of who the user is
// (`auth`: what this connection answered), else what the scheduler said.
FailureReason ReasonOf(const Reply& reply, const PasswordState* auth = nullptr) {
  if (!reply.answered()) return reply.failure;
  if (const FailureReason why = AccessReason(reply.status, auth && auth->refused);
      why != FailureReason::kNone)
    return why;
  switch (reply.status) {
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
Submission CreateJob(Connection& c, const std::string& name, const PasswordState& auth) {
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  const Reply reply = Exchange(c, request, ("/printers/" + name).c_str());
  Submission result;
  if (reply.ok()) {
    if (ipp_attribute_t* id = ippFindAttribute(reply.ipp, "job-id", IPP_TAG_INTEGER)) {
      result.job = ippGetInteger(id, 0);
    }
  }
  if (result.job <= 0) {
    const FailureReason why = ReasonOf(reply, &auth);
    result = {0, why == FailureReason::kNone ? FailureReason::kRefused : why};
  }
  return result;
}

// A request of this user about job `job` of queue `name`.
ipp_t* JobRequest(ipp_op_t op, const std::string& name, int job) {
  ipp_t* request = ippNewRequest(op);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// The state of one job; 0 when the scheduler no longer knows it, -1 when it
// did not answer.
int JobState(Connection& c, const std::string& name, int job) {
  ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, name, job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  const Reply reply = Exchange(c, request, "/");
  int state = -1;
  if (reply.ok()) {
    ipp_attribute_t* attr = ippFindAttribute(reply.ipp, "job-state", IPP_TAG_ENUM);
    state = attr ? ippGetInteger(attr, 0) : -1;
  } else if (reply.answered() && reply.status == IPP_STATUS_ERROR_NOT_FOUND) {
    state = 0;
  }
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

QueueState GetQueueState(Connection& c, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  static const char* const kAttrs[] = {"printer-state", "printer-state-reasons"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kAttrs);
  const Reply reply = Exchange(c, request, "/");
  ipp_t* response = reply.ipp;
  QueueState q;
  if (reply.ok()) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      q.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    q.reasons = StateReasons(response);
  }
  return q;
}

// Close-Job: a job without documents is complete (the scheduler refuses an
// empty document).
Reply CloseJob(Connection& c, const std::string& name, int job) {
  ipp_t* request = JobRequest(IPP_OP_CLOSE_JOB, name, job);
  return Exchange(c, request, ("/printers/" + name).c_str());
}

// Cancels a job that failed half-way, given at least kCleanupGrace even after
// the deadline; on a connection of its own when the deadline cut this one.
void CancelJob(Connection& c, const std::string& name, int job) {
  const Deadline grace = std::max(c.deadline(), Clock::now() + kCleanupGrace);
  std::unique_ptr<Connection> fresh;
  Connection* use = &c;
  if (c.cut() || !c) {
    fresh = std::make_unique<Connection>(grace);
    use = fresh.get();
  } else {
    c.Extend(grace);
  }
  ipp_t* request = JobRequest(IPP_OP_CANCEL_JOB, name, job);
  Exchange(*use, request, ("/printers/" + name).c_str());
}

}  // namespace

// One connection with what its server asked of the user.
struct CupsSpooler::Session {
  Session(Deadline deadline, http_encryption_t encryption) : conn(deadline, encryption) {}
  Connection conn;
  PasswordState auth;
};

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

std::unique_ptr<CupsSpooler::Session> CupsSpooler::Open(Deadline deadline,
                                                        FailureReason* why) const {
  auto s = std::make_unique<Session>(deadline, EncryptionFor(access_));
  if (!s->conn) {
    *why = s->conn.failure();
    // A server that answers in the clear but not encrypted is not "not running".
    if (*why == FailureReason::kNoScheduler && access_.encrypt && Connection(deadline))
      *why = FailureReason::kNoEncryption;
    return nullptr;
  }
  s->auth.connection = &s->conn;
  ApplyAccess(access_, &s->auth);
  return s;
}

CupsSpooler::Session* CupsSpooler::Use(Deadline deadline, std::unique_ptr<Session>& own,
                                       FailureReason* why) {
  if (!in_batch_) {
    own = Open(deadline, why);
    return own.get();
  }
  // Without a connection the batch's calls fail alike, with the same reason.
  if (!batch_) {
    *why = batch_failure_;
    return nullptr;
  }
  ApplyAccess(access_, &batch_->auth);  // another connection may have used this thread
  return batch_.get();
}

FailureReason CupsSpooler::Recheck(FailureReason why, Deadline deadline) const {
  // The batch's connection went quiet, perhaps because the scheduler ended
  // between two documents: a new connection tells "not running" apart.
  if (why != FailureReason::kNoAnswer || !in_batch_ || Clock::now() >= deadline) return why;
  const Connection probe(deadline, EncryptionFor(access_));
  return !probe && probe.failure() == FailureReason::kNoScheduler ? FailureReason::kNoScheduler
                                                                  : why;
}

void CupsSpooler::BeginBatch(Deadline deadline) {
  batch_failure_ = FailureReason::kNone;
  batch_ = Open(deadline, &batch_failure_);
  in_batch_ = true;
}

void CupsSpooler::EndBatch() {
  batch_.reset();
  in_batch_ = false;
}

std::vector<PrinterInfo> CupsSpooler::EnumPrinters(Deadline deadline) {
  return ListPrinters(deadline).printers;
}

PrinterListing CupsSpooler::ListPrinters(Deadline deadline) {
  PrinterListing listing;
  FailureReason unreached = FailureReason::kNone;
  // Its own connection: the list may be read on another thread than a batch.
  const std::unique_ptr<Session> s = Open(deadline, &unreached);
  if (!s) return {{}, unreached};
  Connection& c = s->conn;
  // CUPS-Get-Printers on our connection; cupsGetDests2 would also browse the
  // network and ask for the default on a connection of its own.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttrs[] = {"printer-name", "printer-type", "printer-is-temporary"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                kAttrs);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", 0);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask", kNotLocal);
  const Reply reply = Exchange(c, request, "/");
  // No queue at all is an answer (IPP's not-found); anything else unusable is not.
  if (!reply.answered()) return {{}, reply.failure};
  if (!reply.ok()) {
    if (reply.status == IPP_STATUS_ERROR_NOT_FOUND) return listing;
    return {{},
            ReasonOf(reply) == FailureReason::kNoScheduler ? FailureReason::kNoScheduler
                                                           : FailureReason::kNoAnswer};
  }
  std::vector<PrinterInfo>& printers = listing.printers;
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
  for (ipp_attribute_t* a = ippFirstAttribute(reply.ipp); a; a = ippNextAttribute(reply.ipp)) {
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
  const std::string def = printers.empty() ? "" : DefaultQueue(c);
  for (PrinterInfo& p : printers) p.is_default = SameName(p.name, def);
  return listing;
}

Submission CupsSpooler::SubmitRawJob(const std::string& printer, const char* bytes,
                                     std::size_t count, Deadline deadline) {
  if (!IsValidQueueName(printer)) return {0, FailureReason::kNoSuchPrinter};
  std::unique_ptr<Session> own;
  FailureReason unreached = FailureReason::kNone;
  Session* const s = Use(deadline, own, &unreached);
  if (!s) return {0, unreached};
  Connection& c = s->conn;
  if (!c) return {0, c.failure() == FailureReason::kNone ? FailureReason::kNoAnswer : c.failure()};
  const char* name = printer.c_str();
  const std::string resource = "/printers/" + printer;
  const Submission created = CreateJob(c, printer, s->auth);
  if (!created.taken()) return {0, Recheck(created.reason, deadline)};
  const int job = created.job;
  Reply finished;
  if (count == 0) {
    finished = CloseJob(c, printer, job);
  } else if (const http_status_t started =
                 cups::ReadyToSend(c)
                     ? cupsStartDocument(c.http(), name, job, kJobName, CUPS_FORMAT_RAW, 1)
                     : HTTP_STATUS_ERROR;
             started == HTTP_STATUS_CONTINUE) {
    c.Rewatch();
    // The reply is read even after a failed write, so that the request is
    // complete before anything else goes out on the same connection.
    const bool written = cupsWriteRequestData(c.http(), bytes, count) == HTTP_STATUS_CONTINUE;
    finished = cups::FinishDocument(c, resource.c_str());
    if (!written && finished.ok()) finished.status = IPP_STATUS_ERROR_INTERNAL;
  } else {
    c.Rewatch();
    const bool answered = !c.cut() && started != HTTP_STATUS_ERROR;
    finished.failure = answered ? FailureReason::kNone : FailureReason::kNoAnswer;
    if (started == HTTP_STATUS_SERVICE_UNAVAILABLE)
      finished.status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  }
  if (finished.ok()) return created;
  const FailureReason why = ReasonOf(finished, &s->auth);
  CancelJob(c, printer, job);
  return {0, why == FailureReason::kNone ? FailureReason::kRefused : why};
}

Delivery CupsSpooler::AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                                Deadline deadline) {
  // Every job was taken: from here on, whatever goes wrong, they wait in the queue.
  std::unique_ptr<Session> own;
  FailureReason unreached = FailureReason::kNone;
  Session* const s = Use(deadline, own, &unreached);
  if (!s || !s->conn) return Delivery::Waiting({});
  Connection& c = s->conn;
  deadline = c.deadline();  // a batch's, moved on by the time the user took to answer
  std::vector<int> open = jobs;
  auto pause = kFirstJobPoll;
  const Deadline steadyUntil = Clock::now() + kSteadyPollFor;
  for (;;) {
    for (auto it = open.begin(); it != open.end();) {
      const int state = JobState(c, printer, *it);
      if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return Delivery::Failed(FailureReason::kJobStopped);
      // A job the scheduler no longer knows was finished and purged.
      it = state == IPP_JSTATE_COMPLETED || state == 0 ? open.erase(it) : it + 1;
    }
    if (open.empty()) return Delivery::Completed();
    const QueueState queue = GetQueueState(c, printer);
    // A stopped queue holds its jobs until someone resumes it: no use waiting.
    if (!c) return Delivery::Waiting(queue.reasons);  // the server stopped answering
    if (queue.stopped || Clock::now() + pause >= deadline) return Delivery::Waiting(queue.reasons);
    std::this_thread::sleep_for(pause);
    if (Clock::now() >= steadyUntil) pause = std::min(pause + kJobPollStep, kLastJobPoll);
  }
}

}  // namespace varnel
