/*
 * Sends raw jobs to a CUPS scheduler by three routes: lp run as a child process, libcups' job
 * calls on its default connection, and IPP requests built here on a connection of their own. The
 * last route runs Connect, then CreateJob and SendDocument for each document, then WaitOn, which
 * polls AnyUnfinished; WaitForCompletion uses only the connecting and polling. No state is kept
 * here between calls. Failures come back as false, 0 or -1, without a message.
 */
#include "printer/submit_floors.h"

#include <cups/cups.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace bench {
namespace {

constexpr const char* kJobName = "Halvey Command";

// Lets every return path close the connection; unique_ptr skips the deleter when connecting gave
// null.
struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

Http Connect() {
  return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                           nullptr));
}

std::string PrinterUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  return uri;
}

// The caller owns the result: cupsDoRequest frees the request it is given, cupsSendRequest does
// not, so SendDocument deletes its own.
ipp_t* JobRequest(ipp_op_t op, const std::string& uri) {
  ipp_t* request = ippNewRequest(op);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// IPP's success codes all lie below the first redirection code, including those that report
// ignored attributes. A null response counts as failure.
bool Succeeded(ipp_t* response) {
  return response && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Create-Job; the job's id, or 0.
int CreateJob(http_t* http, const std::string& uri, const std::string& resource) {
  ipp_t* request = JobRequest(IPP_OP_CREATE_JOB, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  ipp_t* response = cupsDoRequest(http, request, resource.c_str());
  int job = 0;
  if (Succeeded(response))
    if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
      job = ippGetInteger(id, 0);
  ippDelete(response);
  return job;
}

bool SendDocument(http_t* http, const std::string& uri, const std::string& resource, int job,
                  const std::string& doc) {
  ipp_t* request = JobRequest(IPP_OP_SEND_DOCUMENT, uri);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               CUPS_FORMAT_RAW);
  // Each job holds one document, so this also closes the job to further ones.
  ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
  // The length is that of the whole body: the request and the document after it.
  bool ok = cupsSendRequest(http, request, resource.c_str(), ippLength(request) + doc.size()) ==
                HTTP_STATUS_CONTINUE &&
            cupsWriteRequestData(http, doc.data(), doc.size()) == HTTP_STATUS_CONTINUE;
  ipp_t* response = cupsGetResponse(http, resource.c_str());
  // A good response cannot undo a failed send: ok stays false.
  ok = ok && Succeeded(response);
  ippDelete(response);
  ippDelete(request);
  return ok;
}

// -1 when the scheduler could not be asked, else whether a job of the queue
// is not completed yet.
int AnyUnfinished(http_t* http, const std::string& uri) {
  ipp_t* request = JobRequest(IPP_OP_GET_JOBS, uri);
  // In IPP, canceled and aborted jobs count as completed too, so they do not hold up the wait.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  // One job is enough to answer the question, which keeps the response small however long the
  // queue is.
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-id");
  ipp_t* response = cupsDoRequest(http, request, "/");
  const int result = !Succeeded(response)                                    ? -1
                     : ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) ? 1
                                                                             : 0;
  ippDelete(response);
  return result;
}

// The deadline is tested after a poll, so even a zero timeout asks once. A result of -1 ends the
// wait at once.
bool WaitOn(http_t* http, const std::string& uri, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const int unfinished = AnyUnfinished(http, uri);
    if (unfinished <= 0) return unfinished == 0;
    if (std::chrono::steady_clock::now() > until) return false;
    usleep(1000);
  }
}

}  // namespace

bool RunLp(const std::string& queue, const std::string& file) {
  const char* argv[] = {"lp", "-d",     queue.c_str(), "-o",   "raw",
                        "-t", kJobName, file.c_str(),  nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execvp(argv[0], const_cast<char* const*>(argv));
    // Reached only when exec failed; _exit keeps the child from running the parent's exit handlers
    // or flushing its copied stdio buffers.
    _exit(127);
  }
  int status = 0;
  // A failed fork (-1) stops before waitpid, and a child killed by a signal counts as failure.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool BareSubmit(const std::string& queue, const std::string& doc) {
  const char* q = queue.c_str();
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, q, kJobName, 0, nullptr);
  if (job <= 0) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, q, job, kJobName, CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    return false;
  }
  const bool wrote =
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, doc.data(), doc.size()) == HTTP_STATUS_CONTINUE;
  // Finishing comes before the test of wrote, so the request is ended even after a failed write.
  return cupsFinishDocument(CUPS_HTTP_DEFAULT, q) < IPP_STATUS_REDIRECTION_OTHER_SITE && wrote;
}

// The first failure returns without waiting, leaving earlier jobs queued. The wait covers the
// whole queue, including jobs sent by others.
bool LeanSubmit(const std::string& queue, const std::vector<std::string>& docs,
                const std::function<void()>& accepted) {
  const Http http = Connect();
  if (!http) return false;
  const std::string uri = PrinterUri(queue);
  const std::string resource = "/printers/" + queue;
  for (const std::string& doc : docs) {
    const int job = CreateJob(http.get(), uri, resource);
    if (job <= 0 || !SendDocument(http.get(), uri, resource, job, doc)) return false;
  }
  if (accepted) accepted();
  return WaitOn(http.get(), uri, std::chrono::seconds(30));
}

bool WaitForCompletion(const std::string& queue, std::chrono::milliseconds timeout) {
  const Http http = Connect();
  return http && WaitOn(http.get(), PrinterUri(queue), timeout);
}

}  // namespace bench
