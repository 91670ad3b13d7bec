#include "printer/private_cups.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "printer/cups_spooler.h"
#include "support/loopback.h"

#ifndef VARNEL_SOCKET_PRINTER
#error "VARNEL_SOCKET_PRINTER must name the socket printer program"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace varnel::fixture {
namespace {

// Starts argv with stdout to `out_fd` (or /dev/null) and stderr to `err_fd`.
pid_t Spawn(const std::vector<std::string>& argv, int out_fd, int err_fd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Ends with the test, even one killed at its time-out.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(out_fd >= 0 ? out_fd : null_fd, 1);
    dup2(err_fd >= 0 ? err_fd : null_fd, 2);
    // lpadmin and cupsd live in /usr/sbin, which an ordinary user's PATH
    // lacks on Debian.
    const char* path = getenv("PATH");
    setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin").c_str(), 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Reads to end of file, which comes only when every copy of the pipe's write end is closed; the
// caller must close its own first.
std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, n);
  return s;
}

// Whether process `pid` itself listens on 127.0.0.1:`port`: another process
// may have taken a port that was free a moment before, and then answers in
// its place.
bool ListensOn(pid_t pid, int port) {
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  std::set<std::string> inodes;
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
        timeout >> inode;
    // 0A is the LISTEN state. The inode leads to the owner: a process's descriptor for that socket
    // is a link named socket:[inode], which the loop below looks for.
    if (local == wanted && state == "0A") inodes.insert("socket:[" + inode + "]");
  }
  if (inodes.empty()) return false;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code link_ec;
    if (inodes.count(fs::read_symlink(fd.path(), link_ec).string())) return true;
  }
  return false;
}

// SIGTERM, and SIGKILL after 10 s: a scheduler that hangs (or was stopped by
// a test) must not hold the test, nor be left behind.
void Kill(pid_t& pid) {
  // kill with 0 or -1 would signal a whole group or every process it may reach, so unset ids stop
  // here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // A stopped process acts on SIGTERM only once it is continued.
  kill(pid, SIGCONT);
  for (auto until = std::chrono::steady_clock::now() + 10s; waitpid(pid, nullptr, WNOHANG) == 0;) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  pid = -1;
}

// Only root has to hand the folder over, because RunAs then names lp in the configuration. Without
// an lp account this is false.
bool OwnByLp(const fs::path& p) {
  const passwd* lp = getpwnam("lp");
  if (getuid() != 0) return true;  // not root: cupsd runs as ourselves
  return lp && chown(p.c_str(), lp->pw_uid, lp->pw_gid) == 0;
}

std::string RunAs() {
  if (getuid() == 0) return "User lp\nGroup lp\n";
  const passwd* me = getpwuid(getuid());
  return "User " + std::string(me ? me->pw_name : "nobody") + "\n";
}

// Before any libcups call of the process (libcups reads these once): no
// machine configuration, no user defaults, a scratch HOME; CUPS_SERVER is set
// per scheduler.
struct ProcessIsolation {
  ProcessIsolation() {
    const fs::path base =
        fs::temp_directory_path() / ("varnel-cups-client-" + std::to_string(getpid()));
    fs::create_directories(base / "home");
    fs::create_directories(base / "etc");
    setenv("HOME", (base / "home").c_str(), 1);
    setenv("CUPS_SERVERROOT", (base / "etc").c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    unsetenv("CUPS_SERVER");
    dir = base;
  }
  ~ProcessIsolation() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

ProcessIsolation& Isolation() {
  static ProcessIsolation isolation;
  return isolation;
}
// Runs at load time, before main and so before any libcups call.
const bool kIsolated = (Isolation(), true);

}  // namespace

// stdout and stderr share one pipe, so output holds both. A program that cannot be executed gives
// 127 from Spawn's child; a failed pipe or fork, or death by a signal, gives -1.
int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = Spawn(argv, fds[1], fds[1]);
  close(fds[1]);
  // Read before waiting: a child that writes more than the pipe holds would block, and waitpid
  // would never return.
  const std::string text = ReadAll(fds[0]);
  close(fds[0]);
  if (output) *output = text;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void UseCupsServer(const std::string& server, const std::string& home) {
  (void)kIsolated;
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  setenv("CUPS_SERVER", server.c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");
  ForgetCupsServer();
}

// The processes end before their folder goes, as they may still write there. After an earlier
// Stop, the one here does nothing.
PrivateCups::~PrivateCups() {
  Stop();
  for (auto& [name, pid] : printers_) Kill(pid);
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool PrivateCups::Fail(const std::string& what) {
  error_ = what;
  std::ifstream log(dir_ + "/log/error_log");
  std::stringstream s;
  s << log.rdbuf();
  if (!s.str().empty()) error_ += "\nerror_log:\n" + s.str();
  return false;
}

std::string PrivateCups::socket() const {
  return dir_ + "/cups.sock";
}

std::string PrivateCups::ErrorLog() const {
  std::ifstream log(dir_ + "/log/error_log");
  std::stringstream s;
  s << log.rdbuf();
  return s.str();
}

bool PrivateCups::Start(bool keep_job_history, JobAccess access) {
  (void)kIsolated;
  char tmpl[] = "/tmp/varnel-cupsd-XXXXXX";
  if (!mkdtemp(tmpl)) return Fail("mkdtemp failed");
  dir_ = tmpl;
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // etc/ssl: where the scheduler makes its certificate for encrypted connections.
  for (const char* sub : {"etc", "etc/ssl", "jobs", "home"})
    fs::create_directories(dir_ + "/" + sub);
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"}) {
    fs::create_directories(dir_ + "/" + sub);
    if (!OwnByLp(dir_ + "/" + sub)) return Fail(std::string("cannot give ") + sub + " to lp");
  }
  // A port found free can be taken by another process before the scheduler
  // binds it; the scheduler then ends, and another port is tried.
  for (int attempt = 1;; ++attempt) {
    const int port = FreePort();
    server_ = "127.0.0.1:" + std::to_string(port);
    if (StartScheduler(port, keep_job_history, access)) break;
    if (attempt == 5 || cupsd_ >= 0) return false;
  }
  UseCupsServer(server_, dir_ + "/home");
  return true;
}

// Writes the configuration for `port`, starts the scheduler and waits until
// it listens there itself; false (and cupsd_ < 0 when it ended) otherwise.
bool PrivateCups::StartScheduler(int port, bool keep_job_history, JobAccess access) {
  std::ofstream(dir_ + "/etc/cups-files.conf")
      << RunAs() << "SystemGroup root\n"
      << "ServerRoot " << dir_ << "/etc\nRequestRoot " << dir_ << "/spool\n"
      << "TempDir " << dir_ << "/spool/tmp\nCacheDir " << dir_ << "/cache\n"
      << "StateDir " << dir_ << "/state\nErrorLog " << dir_ << "/log/error_log\n"
      << "AccessLog " << dir_ << "/log/access_log\nPageLog " << dir_ << "/log/page_log\n"
      << "Printcap " << dir_ << "/cache/printcap\n"
      << "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice No\n";
  // No authentication but where a test asks for it: the scheduler is
  // reachable only from here.
  std::string jobs_limit;
  if (access == JobAccess::kPassword) {
    jobs_limit =
        "  <Limit Create-Job Print-Job Send-Document>\n    AuthType Basic\n"
        "    Require valid-user\n    Order deny,allow\n  </Limit>\n";
  } else if (access == JobAccess::kDenied) {
    // The scheduler lets loopback clients past any host rule: the denial is
    // of users, every one of them but root's group.
    jobs_limit =
        "  <Limit Create-Job Print-Job Send-Document>\n    AuthType Basic\n"
        "    Require user @SYSTEM\n    Order deny,allow\n  </Limit>\n";
  }
  std::ofstream(dir_ + "/etc/cupsd.conf")
      << "LogLevel " << (access == JobAccess::kOpen ? "warn" : "info") << "\nListen " << server_
      << "\nListen " << socket() << "\n"
      << "Browsing No\nBrowseLocalProtocols none\nDefaultAuthType "
      << (access == JobAccess::kOpen ? "None" : "Basic") << "\nWebInterface No\n"
      << "MaxJobs 0\nPreserveJobHistory " << (keep_job_history ? "Yes" : "No")
      << "\nDirtyCleanInterval 0\n"
      << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      << "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
      << "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
      << jobs_limit << "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
  const int log_fd = open((dir_ + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  cupsd_ = Spawn({"/usr/sbin/cupsd", "-f", "-c", dir_ + "/etc/cupsd.conf", "-s",
                  dir_ + "/etc/cups-files.conf"},
                 log_fd, log_fd);
  close(log_fd);
  if (cupsd_ < 0) return Fail("cannot start cupsd");
  for (auto until = std::chrono::steady_clock::now() + 15s; !ListensOn(cupsd_, port);) {
    int status;
    if (waitpid(cupsd_, &status, WNOHANG) == cupsd_) {
      cupsd_ = -1;
      std::ifstream out(dir_ + "/log/cupsd.out");
      std::stringstream s;
      s << out.rdbuf();
      return Fail("cupsd ended at start: " + s.str());
    }
    if (std::chrono::steady_clock::now() > until) return Fail("cupsd does not listen");
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::vector<std::string> PrivateCups::Admin(std::vector<std::string> args) const {
  args.insert(args.begin() + 1, {"-h", server_});
  return args;
}

bool PrivateCups::SpawnPrinter(const std::string& name, int port, std::string* port_out) {
  const std::string jobs = dir_ + "/jobs/" + name;
  fs::create_directories(jobs);
  int fds[2];
  if (pipe(fds) != 0) return Fail("pipe failed");
  std::vector<std::string> argv = {VARNEL_SOCKET_PRINTER, jobs};
  if (port > 0) argv.push_back(std::to_string(port));
  const pid_t pid = Spawn(argv, fds[1], -1);
  close(fds[1]);
  // The printer reports its port as one line and goes on running, so ReadAll would wait for its
  // end. An empty line counts as a failed start.
  std::string line;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  // Stored before the check, so that the destructor reaps the child after a failed start too.
  printers_[name] = pid;
  if (line.empty()) return Fail("socket printer did not start");
  *port_out = line;
  return true;
}

bool PrivateCups::AddQueue(const std::string& name, bool listening) {
  std::string port;
  if (listening) {
    if (!SpawnPrinter(name, 0, &port)) return false;
  } else {
    // WaitForJobs lists this folder and would throw if it were missing.
    fs::create_directories(dir_ + "/jobs/" + name);
    port = std::to_string(FreePort());
  }
  ports_[name] = std::stoi(port);
  // After -p, -E enables the queue and lets it accept jobs; before it, lpadmin would take -E as a
  // request for encryption.
  return Run({"lpadmin", "-p", name, "-E", "-v", "socket://127.0.0.1:" + port});
}

bool PrivateCups::AddAbortingQueue(const std::string& name) {
  fs::create_directories(dir_ + "/jobs/" + name);
  const std::string port = std::to_string(FreePort());
  ports_[name] = std::stoi(port);
  // The error handler backend with one attempt and no pause, on a scheme
  // that has no backend: it fails the job (exit status 1) at once.
  return Run({"lpadmin", "-p", name, "-E", "-v", "beh:/0/1/0/nosuch://127.0.0.1:" + port, "-o",
              "printer-error-policy=abort-job"});
}

bool PrivateCups::StartDevice(const std::string& name) {
  std::string port;
  return SpawnPrinter(name, ports_.at(name), &port);
}

bool PrivateCups::Run(std::vector<std::string> args) {
  std::string out;
  const std::string what = args[0];
  return RunProgram(Admin(std::move(args)), &out) == 0 || Fail(what + ": " + out);
}

bool PrivateCups::SetDefault(const std::string& name) {
  std::string out;
  // This default takes effect because UseCupsServer cleared LPDEST and PRINTER, which would go
  // before it.
  return RunProgram(Admin({"lpadmin", "-d", name}), &out) == 0 || Fail("lpadmin -d: " + out);
}

bool PrivateCups::RejectJobs(const std::string& name) {
  std::string out;
  return RunProgram(Admin({"cupsreject", name}), &out) == 0 || Fail("cupsreject: " + out);
}

void PrivateCups::Stop() {
  Kill(cupsd_);
}

std::vector<std::string> PrivateCups::WaitForJobs(const std::string& queue, size_t count,
                                                  std::chrono::milliseconds timeout) {
  const fs::path dir = dir_ + "/jobs/" + queue;
  auto list = [&] {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() != ".part") files.push_back(e.path());
    }
    // Sorted by path, so "oldest first" rests on the printer giving its files names that rise with
    // arrival.
    std::sort(files.begin(), files.end());
    return files;
  };
  // One deadline covers both waits. Once it passes, the jobs so far are returned, perhaps fewer
  // than count.
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (list().size() < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
  }
  // Then until the scheduler has nothing left to run, so that extra jobs show.
  while (UnfinishedJobs(queue) > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
  }
  std::vector<std::string> jobs;
  for (const fs::path& p : list()) {
    std::ifstream in(p, std::ios::binary);
    jobs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return jobs;
}

// lpstat prints a line per job, so newlines are the count. Its failure gives -1, which also ends
// the second wait in WaitForJobs.
int PrivateCups::UnfinishedJobs(const std::string& queue) {
  std::string out;
  std::vector<std::string> args = {"lpstat", "-h", server_, "-W", "not-completed", "-o"};
  if (!queue.empty()) args.push_back(queue);
  if (RunProgram(args, &out) != 0) return -1;
  return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
}

ThrowawayUser::ThrowawayUser() {
  if (getuid() != 0) {
    why_not_ = "only root can make a user whose password the scheduler checks";
    return;
  }
  if (!fs::exists("/etc/pam.d/cups")) {
    why_not_ = "no PAM service \"cups\" (/etc/pam.d/cups, package cups-daemon)";
    return;
  }
  name_ = "varnelauth" + std::to_string(getpid());
  // Spaces and a colon-free mix: what a password may hold, nothing chpasswd splits.
  password_ = "pw " + std::to_string(getpid()) + " Zq9!";
  std::string out;
  if (RunProgram({"/usr/sbin/useradd", "-M", "-N", "-s", "/usr/sbin/nologin", name_}, &out) != 0) {
    why_not_ = "useradd: " + out;
    name_.clear();
    return;
  }
  FILE* chpasswd = popen("/usr/sbin/chpasswd", "w");
  const bool written =
      chpasswd && std::fprintf(chpasswd, "%s:%s\n", name_.c_str(), password_.c_str()) > 0;
  if (!chpasswd || pclose(chpasswd) != 0 || !written) why_not_ = "chpasswd failed";
}

ThrowawayUser::~ThrowawayUser() {
  if (!name_.empty()) RunProgram({"/usr/sbin/userdel", "-f", name_});
}

int FreePort() {
  int port = 0;
  close(ListenOnLoopback(1, &port));
  return port;
}

SilentServer::SilentServer() {
  fd_ = ListenOnLoopback(64, &port_);  // the kernel completes connections; nobody reads them
}

SilentServer::~SilentServer() {
  close(fd_);
}

ClearOnlyServer::ClearOnlyServer() {
  fd_ = ListenOnLoopback(16, &port_);
  thread_ = std::thread([this] {
    for (int client; (client = accept(fd_, nullptr, nullptr)) >= 0;) {
      std::string head;
      char c;
      while (head.find("\r\n\r\n") == std::string::npos && read(client, &c, 1) == 1) head += c;
      const char reply[] =
          "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)!write(client, reply, sizeof reply - 1);
      close(client);
    }
  });
}

ClearOnlyServer::~ClearOnlyServer() {
  shutdown(fd_, SHUT_RDWR);
  close(fd_);
  thread_.join();
}

}  // namespace varnel::fixture
