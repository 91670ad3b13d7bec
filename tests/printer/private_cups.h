#pragma once
// A private CUPS scheduler for the tests: its own folder under /tmp, its own
// loopback port, raw queues whose devices are socket printers of the fixtures,
// and a client environment that sees nothing else.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace varnel::fixture {

// Runs argv (no shell) and waits; the exit status, or -1 when it did not run.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// Who may submit jobs (Create-Job, Print-Job, Send-Document) to a private
// scheduler; everything else is open to all.
enum class JobAccess {
  kOpen,
  kPassword,  // Basic authentication checked by PAM (service "cups"), any valid user
  kDenied,    // the policy denies it to every user that is not root's group (after Basic)
};

class PrivateCups {
 public:
  PrivateCups() = default;
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Writes the configuration, starts cupsd and points this process's libcups
  // at it. False with `error()` set when something did not work. With
  // `keep_job_history` false the scheduler forgets every job once it is done.
  bool Start(bool keep_job_history = true, JobAccess access = JobAccess::kOpen);
  // A raw queue on a socket printer of its own, enabled and accepting. With
  // `listening` false the device's port has nobody behind it (connections are
  // refused) until StartDevice.
  bool AddQueue(const std::string& name, bool listening = true);
  // A raw queue whose device fails at once (its backend cannot run the
  // device's program) and whose error policy aborts the job.
  bool AddAbortingQueue(const std::string& name);
  // Starts the socket printer of a queue added without one, on its port.
  bool StartDevice(const std::string& name);
  bool SetDefault(const std::string& name);
  bool RejectJobs(const std::string& name);
  // Runs an administration command (lpadmin, cupsdisable, cancel ...) against
  // this scheduler; false with `error()` set when it fails.
  bool Run(std::vector<std::string> args);
  // Ends the scheduler (the socket printers stay).
  void Stop();

  // The jobs the queue's printer received, oldest first, once `count` have
  // arrived and no more followed for a short while (or the timeout ran out).
  std::vector<std::string> WaitForJobs(
      const std::string& queue, size_t count,
      std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Jobs of the scheduler (of one queue, when named) that are not completed
  // (pending, held, processing).
  int UnfinishedJobs(const std::string& queue = {});

  const std::string& server() const { return server_; }  // "127.0.0.1:PORT"
  // Its local (domain) socket, where the scheduler knows who the client is.
  std::string socket() const;
  const std::string& error() const { return error_; }
  const std::string& dir() const { return dir_; }
  // The scheduler's error log, for a failing test's output.
  std::string ErrorLog() const;

 private:
  bool Fail(const std::string& what);
  bool StartScheduler(int port, bool keep_job_history, JobAccess access);
  std::vector<std::string> Admin(std::vector<std::string> args) const;

  std::string dir_;
  std::string server_;
  std::string error_;
  pid_t cupsd_ = -1;
  bool SpawnPrinter(const std::string& name, int port, std::string* port_out);

  std::map<std::string, pid_t> printers_;  // queue name -> socket printer
  std::map<std::string, int> ports_;       // queue name -> its device's port
};

// Points libcups of this process at `server` with a scratch HOME and no
// LPDEST or PRINTER, so that nothing of the machine's printing leaks in.
void UseCupsServer(const std::string& server, const std::string& home);

// A user of the machine with a password, for a scheduler that checks one
// through PAM; made with useradd and chpasswd and removed again at the end.
// Only root can make one: `why_not()` says why there is none.
class ThrowawayUser {
 public:
  ThrowawayUser();
  ~ThrowawayUser();
  ThrowawayUser(const ThrowawayUser&) = delete;
  ThrowawayUser& operator=(const ThrowawayUser&) = delete;
  bool made() const { return why_not_.empty(); }
  const std::string& why_not() const { return why_not_; }
  const std::string& name() const { return name_; }
  const std::string& password() const { return password_; }

 private:
  std::string name_;
  std::string password_;
  std::string why_not_;
};

// A loopback socket that takes connections but never answers: a hung server.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback HTTP server that answers every request in the clear with an
// error and never offers encryption.
class ClearOnlyServer {
 public:
  ClearOnlyServer();
  ~ClearOnlyServer();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A loopback port that nothing listens on.
int FreePort();

}  // namespace varnel::fixture
