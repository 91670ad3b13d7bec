#pragma once
// A print server on a loopback port that misbehaves in one chosen way, for
// the tests of the deadline: it runs on threads of the test process and ends
// every connection when destroyed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace varnel::fixture {

class FakeIppServer {
 public:
  enum class Mode {
    kDripHeaders,      // a status line, then one header line every 0.1 s, never the end
    kFloodAttributes,  // a reply whose printer attributes never end, as fast as it can
    kByteDrip,         // a proper reply, one byte every 0.15 s
    kDripOnCreateJob,  // lists one queue "drip" (the default) properly; Create-Job as kByteDrip
    kGarbage,          // answers bytes that are no HTTP, then keeps the connection open
    kAcceptAndClose,   // closes every connection as soon as it is made
    kDripOnJobState,   // takes every job properly; the questions about a job's state as kByteDrip
    kCloseThenDrip,    // the first reply proper but closing the connection; on every later
                       // connection a status line that never ends, a byte every 0.15 s
    kAskPassword,      // as kDripOnCreateJob's list, but only with Basic "user:secret";
                       // the refusal comes after 1.2 s, once libcups stopped waiting for it
  };
  static const char* Name(Mode mode);

  explicit FakeIppServer(Mode mode);
  ~FakeIppServer();
  FakeIppServer(const FakeIppServer&) = delete;
  FakeIppServer& operator=(const FakeIppServer&) = delete;

  // "127.0.0.1:PORT", for CUPS_SERVER.
  std::string server() const { return "127.0.0.1:" + std::to_string(m_port); }
  // Connections taken so far.
  int connections() const { return m_connections; }
  // Waits until `count` connections were taken, for at most `within`; whether they were.
  bool WaitForConnections(int count, std::chrono::milliseconds within);
  // Bytes of printer attributes sent in kFloodAttributes, in all.
  long long flooded() const { return m_flooded; }
  // Requests refused for want of the password, in kAskPassword.
  int refused() const { return m_refused; }

 private:
  void Accept();
  void Serve(int fd);
  void ServeRequests(int fd);
  // Waits up to `ms` milliseconds for the end of the server; false once it came.
  bool Pause(int ms) const;
  bool SendAll(int fd, const std::string& bytes) const;
  bool Drip(int fd, const std::string& bytes, int every_ms) const;

  Mode m_mode;
  int m_listen = -1;
  int m_stop[2] = {-1, -1};  // a pipe: written when the server ends
  int m_port = 0;
  std::atomic<int> m_connections{0};
  std::mutex m_counted;  // with m_connected: a connection was taken
  std::condition_variable m_connected;
  std::atomic<long long> m_flooded{0};
  std::atomic<int> m_refused{0};
  std::mutex m_mutex;
  std::vector<std::thread> m_threads;
  std::vector<int> m_fds;
  std::thread m_acceptor;
};

// The misbehaviours a window is tried against, each with whether the printer
// list takes the server until its deadline (the list itself is slow).
struct ServerMisbehaviour {
  FakeIppServer::Mode mode;
  bool slow;
};
inline constexpr ServerMisbehaviour kServerMisbehaviours[] = {
    {FakeIppServer::Mode::kDripHeaders, true}, {FakeIppServer::Mode::kFloodAttributes, false},
    {FakeIppServer::Mode::kByteDrip, true},    {FakeIppServer::Mode::kDripOnCreateJob, false},
    {FakeIppServer::Mode::kGarbage, false},    {FakeIppServer::Mode::kAcceptAndClose, false},
};
inline void PrintTo(const ServerMisbehaviour& c, std::ostream* os) {
  *os << FakeIppServer::Name(c.mode);
}

}  // namespace varnel::fixture
