#pragma once
// How every exchange with the scheduler ends by its deadline, whatever the
// server does. libcups consults its time-out callback only when the socket
// stays quiet, so a server that keeps sending (a header line, an attribute, a
// byte at a time) would hold it for ever; and it keeps every attribute it is
// sent. Here a watcher shuts the socket at the deadline, and a reply is read
// by our own loop with a cap on its size.
#include <cups/cups.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "printer/delivery.h"
#include "printer/spooler.h"

namespace varnel::cups {

// No real reply comes near this; the printer list of a large site is some kB.
inline constexpr std::size_t kReplyCap = 4u << 20;

// Shuts a socket down when the deadline comes, from a thread of its own: any
// read or write of libcups on it then returns at once. It holds a duplicate of
// the descriptor, so its number can never be someone else's by then.
class SocketDeadline {
 public:
  explicit SocketDeadline(Deadline deadline);
  ~SocketDeadline();
  SocketDeadline(const SocketDeadline&) = delete;
  SocketDeadline& operator=(const SocketDeadline&) = delete;

  // Watches this socket from now on (libcups may have opened a new one).
  void Watch(int fd);
  // A later deadline, for clean-up; none once the socket was cut.
  void Extend(Deadline later);
  // The time the user takes to answer a question of the server (a password)
  // is no wait for the server: Hold stops the clock, Resume moves the
  // deadline on by the time held. Nothing happens once the socket was cut.
  void Hold();
  void Resume();
  bool cut() const;
  Deadline deadline() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  Deadline m_deadline;
  Clock::time_point m_heldSince{};
  bool m_held = false;
  int m_fd = -1;
  bool m_cut = false;
  bool m_stop = false;
  std::thread m_thread;
};

// One connection to the configured scheduler, bounded by its deadline.
class Connection {
 public:
  // `encryption`: as libcups is configured unless the caller requires it.
  explicit Connection(Deadline deadline, http_encryption_t encryption = cupsEncryption());
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Null when no connection could be made; failure() says why.
  http_t* http() const { return m_http; }
  explicit operator bool() const { return m_http != nullptr && !m_broken; }
  // kNoScheduler (refused, no such host), kNoAnswer (nothing by the
  // deadline, or a reply that was no reply), kNone.
  FailureReason failure() const { return m_failure; }
  Deadline deadline() const { return m_guard.deadline(); }
  void Extend(Deadline later) { m_guard.Extend(later); }
  // While the user is asked (SocketDeadline::Hold and Resume).
  void HoldDeadline() { m_guard.Hold(); }
  void ResumeDeadline() { m_guard.Resume(); }
  bool cut() const { return m_guard.cut(); }

  // After a reply that was no reply: nothing more goes out on it.
  void Break(FailureReason why);
  // libcups reconnected: watch the new socket.
  void Rewatch();

 private:
  SocketDeadline m_guard;
  http_t* m_http = nullptr;
  FailureReason m_failure = FailureReason::kNone;
  bool m_broken = false;
};

// What came back for one request.
struct Reply {
  Reply() = default;
  Reply(Reply&& other) noexcept { *this = std::move(other); }
  Reply& operator=(Reply&& other) noexcept;
  ~Reply() { ippDelete(ipp); }

  ipp_t* ipp = nullptr;  // the IPP reply, when one came whole
  // The reply's status code, or the HTTP status as libcups maps it.
  ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
  // kNone once the server answered (even with a refusal); else kNoAnswer,
  // kNoScheduler or kDeadline (no time was left to ask).
  FailureReason failure = FailureReason::kNoAnswer;

  bool answered() const { return failure == FailureReason::kNone; }
  bool ok() const { return answered() && ipp && status < IPP_STATUS_REDIRECTION_OTHER_SITE; }
};

// Before a request goes out: reconnects, within the deadline, a connection
// that the last reply closed, which libcups would otherwise do inside the send
// with a bound of its own and on a socket nobody watches. False when that
// failed (the connection is then broken).
bool ReadyToSend(Connection& c);

// Sends `request` (always freed) to `resource` and reads the reply, within
// the connection's deadline and kReplyCap; authentication and encryption go
// as libcups asks for them.
Reply Exchange(Connection& c, ipp_t* request, const char* resource);

// The reply to a request whose document went out after cupsStartDocument:
// ends the document and reads the reply as Exchange does.
Reply FinishDocument(Connection& c, const char* resource);

}  // namespace varnel::cups
