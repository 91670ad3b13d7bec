#include "printer/cups_transport.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace varnel::cups {
namespace {

// How long one wait on a quiet socket lasts before the deadline is looked at.
constexpr double kPollSeconds = 0.2;
// Authentication and a switch to encryption each cost one more round.
constexpr int kMaxRounds = 4;

int MillisecondsLeft(Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// Called by libcups whenever a wait on a quiet socket times out.
int KeepWaiting(http_t*, void* user_data) {
  const auto* guard = static_cast<const SocketDeadline*>(user_data);
  return !guard->cut() && Clock::now() < guard->deadline() ? 1 : 0;
}

// The IPP status libcups gives an HTTP status that carries no IPP reply.
ipp_status_t IppStatusOf(http_status_t status) {
  switch (status) {
    case HTTP_STATUS_NOT_FOUND:
      return IPP_STATUS_ERROR_NOT_FOUND;
    case HTTP_STATUS_UNAUTHORIZED:
      return IPP_STATUS_ERROR_NOT_AUTHENTICATED;
    case HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED:
      return IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
    case HTTP_STATUS_FORBIDDEN:
      return IPP_STATUS_ERROR_FORBIDDEN;
    case HTTP_STATUS_BAD_REQUEST:
      return IPP_STATUS_ERROR_BAD_REQUEST;
    case HTTP_STATUS_REQUEST_TOO_LARGE:
      return IPP_STATUS_ERROR_REQUEST_VALUE;
    case HTTP_STATUS_NOT_IMPLEMENTED:
      return IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED;
    case HTTP_STATUS_NOT_SUPPORTED:
      return IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED;
    case HTTP_STATUS_UPGRADE_REQUIRED:
      return IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED;
    case HTTP_STATUS_CUPS_PKI_ERROR:
      return IPP_STATUS_ERROR_CUPS_PKI;
    default:
      return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  }
}

// The body of a reply, read for ippReadIO up to kReplyCap in all.
struct CappedBody {
  http_t* http;
  std::size_t total = 0;
  bool over = false;
};

ssize_t ReadCapped(void* context, ipp_uchar_t* buffer, std::size_t bytes) {
  auto* body = static_cast<CappedBody*>(context);
  std::size_t got = 0;
  while (got < bytes) {
    if (body->total >= kReplyCap) {
      body->over = true;
      break;
    }
    const std::size_t want = std::min(bytes - got, kReplyCap - body->total);
    const ssize_t n = httpRead2(body->http, reinterpret_cast<char*>(buffer) + got, want);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    body->total += static_cast<std::size_t>(n);
  }
  return got == 0 && bytes > 0 ? -1 : static_cast<ssize_t>(got);
}

// Reads what is left of a reply's body, within the cap; false when it did
// not end (cut, over the cap, broken).
bool Drain(http_t* http, CappedBody& body) {
  char scratch[8192];
  while (httpGetState(http) != HTTP_STATE_WAITING) {
    if (body.total >= kReplyCap) return false;
    const ssize_t n = httpRead2(http, scratch, sizeof scratch);
    if (n < 0) return false;
    if (n == 0) break;
    body.total += static_cast<std::size_t>(n);
  }
  return true;
}

Reply NoAnswer(Connection& c, FailureReason why = FailureReason::kNoAnswer) {
  c.Break(why);
  Reply reply;
  reply.failure = why;
  return reply;
}

enum class Next { kDone, kAgain };

// The reply to the request just sent, as cupsGetResponse reads it but with
// the cap, and without waiting for ever on a status line that never ends.
Next ReadReply(Connection& c, const char* resource, Reply& reply) {
  http_t* http = c.http();
  const http_state_t state = httpGetState(http);
  if (state != HTTP_STATE_POST_RECV && state != HTTP_STATE_POST_SEND) {
    reply = NoAnswer(c);
    return Next::kDone;
  }
  // A document sent in chunks ends with an empty one.
  if (state == HTTP_STATE_POST_RECV && httpWrite2(http, "", 0) < 0) {
    reply = NoAnswer(c);
    return Next::kDone;
  }
  http_status_t status;
  do {
    status = httpUpdate(http);
  } while (status == HTTP_STATUS_CONTINUE && httpGetState(http) != HTTP_STATE_WAITING);
  if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_ERROR) {
    reply = NoAnswer(c);
    return Next::kDone;
  }
  CappedBody body{http};
  if (status == HTTP_STATUS_OK) {
    ipp_t* ipp = ippNew();
    ipp_state_t read;
    do {
      read = ippReadIO(&body, ReadCapped, 1, nullptr, ipp);
    } while (read != IPP_STATE_DATA && read != IPP_STATE_ERROR);
    if (read == IPP_STATE_ERROR || !Drain(http, body)) {
      ippDelete(ipp);
      reply = NoAnswer(c);
      return Next::kDone;
    }
    reply.ipp = ipp;
    reply.status = ippGetStatusCode(ipp);
    reply.failure = FailureReason::kNone;
    return Next::kDone;
  }
  if (!Drain(http, body)) {
    reply = NoAnswer(c);
    return Next::kDone;
  }
  if (status == HTTP_STATUS_UNAUTHORIZED && MillisecondsLeft(c.deadline()) > 0) {
    // Asks the password callback; 0 when there is something to try.
    if (cupsDoAuthentication(http, "POST", resource) == 0) {
      const int left = MillisecondsLeft(c.deadline());
      if (left <= 0 || httpReconnect2(http, left, nullptr) != 0) {
        reply = NoAnswer(c);
        return Next::kDone;
      }
      c.Rewatch();
      return Next::kAgain;
    }
    status = HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED;
  } else if (const int left = MillisecondsLeft(c.deadline());
             status == HTTP_STATUS_UPGRADE_REQUIRED && left > 0) {
    if (httpReconnect2(http, left, nullptr) != 0 ||
        httpEncryption(http, HTTP_ENCRYPTION_REQUIRED) != 0) {
      reply = NoAnswer(c);
      return Next::kDone;
    }
    c.Rewatch();
    return Next::kAgain;
  }
  reply.status = IppStatusOf(status);
  reply.failure = FailureReason::kNone;
  return Next::kDone;
}

// A reply that did not come because the socket was cut is no answer.
Reply Settled(Connection& c, Reply reply) {
  if (!reply.answered() && c.cut()) reply.failure = FailureReason::kNoAnswer;
  return reply;
}

}  // namespace

bool ReadyToSend(Connection& c) {
  if (!c) return false;
  http_t* http = c.http();
  const char* connection = httpGetField(http, HTTP_FIELD_CONNECTION);
  const bool closing = connection && strcasecmp(connection, "close") == 0;
  if (httpGetState(http) == HTTP_STATE_WAITING && !closing) return true;
  const int left = MillisecondsLeft(c.deadline());
  if (left <= 0 || httpReconnect2(http, left, nullptr) != 0) {
    c.Break(c.cut() || left > 0 ? FailureReason::kNoAnswer : FailureReason::kDeadline);
    return false;
  }
  httpClearFields(http);  // else libcups sees the old "close" and reconnects again
  c.Rewatch();
  return true;
}

SocketDeadline::SocketDeadline(Deadline deadline)
    : m_deadline(deadline), m_thread([this] { Run(); }) {}

SocketDeadline::~SocketDeadline() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
  if (m_fd >= 0) close(m_fd);
}

void SocketDeadline::Watch(int fd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_fd >= 0) close(m_fd);
  m_fd = fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  if (m_cut && m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
}

void SocketDeadline::Extend(Deadline later) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_cut || later <= m_deadline) return;
  m_deadline = later;
  m_wake.notify_all();
}

void SocketDeadline::Hold() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_cut || m_held) return;
  m_held = true;
  m_heldSince = Clock::now();
}

void SocketDeadline::Resume() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_held) return;
  m_held = false;
  m_deadline += Clock::now() - m_heldSince;
  m_wake.notify_all();
}

bool SocketDeadline::cut() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_cut;
}

Deadline SocketDeadline::deadline() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_deadline;
}

void SocketDeadline::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (!m_cut && !m_held && Clock::now() >= m_deadline) {
      m_cut = true;
      if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
    }
    if (m_cut || m_held) {
      m_wake.wait(lock, [this] { return m_stop || (!m_cut && !m_held); });
    } else {
      m_wake.wait_until(lock, m_deadline);
    }
  }
}

Connection::Connection(Deadline deadline, http_encryption_t encryption) : m_guard(deadline) {
  const int msec = MillisecondsLeft(deadline);
  if (msec <= 0) {
    m_failure = FailureReason::kDeadline;
    return;
  }
  // A connection that must be encrypted is upgraded once its socket is
  // watched: inside the connect, libcups would wait for the upgrade's answer
  // with a bound of its own (a minute) on a socket the deadline cannot cut.
  const bool upgrade = encryption == HTTP_ENCRYPTION_REQUIRED;
  m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                        upgrade ? HTTP_ENCRYPTION_IF_REQUESTED : encryption, 1, msec, nullptr);
  // Refused, or no such host, at once; a server that lets the time run out is
  // there but does not answer.
  const auto failed = [&] {
    return m_guard.cut() || Clock::now() >= deadline ? FailureReason::kNoAnswer
                                                     : FailureReason::kNoScheduler;
  };
  if (!m_http) {
    m_failure = failed();
    return;
  }
  httpSetTimeout(m_http, kPollSeconds, KeepWaiting, &m_guard);
  Rewatch();
  if (upgrade && httpEncryption(m_http, HTTP_ENCRYPTION_REQUIRED) != 0) {
    m_failure = failed();
    httpClose(m_http);
    m_http = nullptr;
  }
}

Connection::~Connection() {
  if (m_http) httpClose(m_http);
}

void Connection::Break(FailureReason why) {
  m_broken = true;
  if (m_failure == FailureReason::kNone) m_failure = why;
}

void Connection::Rewatch() {
  m_guard.Watch(httpGetFd(m_http));
}

Reply& Reply::operator=(Reply&& other) noexcept {
  if (this != &other) {
    ippDelete(ipp);
    ipp = std::exchange(other.ipp, nullptr);
    status = other.status;
    failure = other.failure;
  }
  return *this;
}

Reply Exchange(Connection& c, ipp_t* request, const char* resource) {
  const std::unique_ptr<ipp_t, void (*)(ipp_t*)> owned(request, ippDelete);
  Reply reply;
  if (!c.http() || !c) {
    reply.failure = c.failure() == FailureReason::kNone ? FailureReason::kNoAnswer : c.failure();
    return reply;
  }
  for (int round = 0; round < kMaxRounds; ++round) {
    if (MillisecondsLeft(c.deadline()) <= 0) {
      reply.failure = c.cut() ? FailureReason::kNoAnswer : FailureReason::kDeadline;
      return reply;
    }
    if (!ReadyToSend(c)) return Settled(c, NoAnswer(c, c.failure()));
    const http_status_t sent = cupsSendRequest(c.http(), request, resource, ippLength(request));
    c.Rewatch();
    if (sent == HTTP_STATUS_ERROR) return Settled(c, NoAnswer(c));
    if (sent != HTTP_STATUS_CONTINUE && sent != HTTP_STATUS_OK) {
      // Refused before the request was read (libcups already tried the
      // password and encryption it asked for).
      reply.status = IppStatusOf(sent);
      reply.failure = FailureReason::kNone;
      return reply;
    }
    if (ReadReply(c, resource, reply) == Next::kDone) return Settled(c, std::move(reply));
  }
  return Settled(c, NoAnswer(c));
}

Reply FinishDocument(Connection& c, const char* resource) {
  Reply reply;
  if (!c.http() || !c) return NoAnswer(c);
  ReadReply(c, resource, reply);  // a document is not sent twice
  return Settled(c, std::move(reply));
}

}  // namespace varnel::cups
