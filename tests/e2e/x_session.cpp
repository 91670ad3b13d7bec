/*
 * Runs a private X display for tests and operates the windows on it. XSession::Start brings up
 * Xvfb, learns its display number, then starts openbox on it; the other XSession calls rely on the
 * display_ and dir_ it sets. Long-lived programs are held by ChildProcess and short helper runs
 * such as xdotool go through RunBounded, both forking in Spawn with an environment merged from
 * ClientEnv. Waits poll a condition against a deadline, and failures come back as false, an empty
 * optional, 0 or an empty list.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "x_keymap.h"
#include "x_ping.h"

#ifndef VARNEL_E2E_WINDOW_GRAB
#error "VARNEL_E2E_WINDOW_GRAB must name the window grab helper"
#endif

extern char** environ;

namespace varnel::e2e {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Lays the changes over this process's own environment. A change without a value removes the
// variable, and the map keeps one entry for each name.
std::vector<std::string> MergedEnv(const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    // Splits at the first '=' only, so "A=b=c" gives the name A and the value "b=c".
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value)
      env[name] = *value;
    else
      env.erase(name);
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// fork + execve; the child's stdin is /dev/null, stdout and stderr `out_fd`.
pid_t Spawn(const std::vector<std::string>& argv, const EnvChanges& changes, int out_fd,
            const std::string& cwd, int extra_fd) {
  // args and envp only point into the strings of argv and env, so those must stay alive and
  // unchanged until execve. All of it is built before the fork because allocating in the child of
  // a threaded process can deadlock.
  const std::vector<std::string> env = MergedEnv(changes);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // The program is looked up in PATH here, before the fork.
  std::string program = argv.at(0);
  if (program.find('/') == std::string::npos) {
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');) {
      const std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) {
        program = candidate;
        break;
      }
    }
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Ends with the test, even one killed at its time-out.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call would never trigger the death signal; a changed
    // parent pid reveals that case.
    if (getppid() != parent) _exit(127);
    // Out of the way first, so that no target number is taken by a source.
    const int null_fd = fcntl(open("/dev/null", O_RDWR), F_DUPFD, 100);
    // F_DUPFD with 100 picks the lowest free descriptor from 100 up, clear of the targets 0 to 3.
    // Without an out_fd the output goes to /dev/null.
    const int log_fd = out_fd >= 0 ? fcntl(out_fd, F_DUPFD, 100) : null_fd;
    const int fd3 = extra_fd >= 0 ? fcntl(extra_fd, F_DUPFD, 100) : -1;
    dup2(null_fd, 0);
    dup2(log_fd, 1);
    dup2(log_fd, 2);
    // The copy has no close-on-exec flag, so descriptor 3 survives execve although the caller's
    // pipe end would not.
    if (fd3 >= 0) dup2(fd3, 3);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(program.c_str(), args.data(), envp.data());
    // _exit skips the exit handlers and stdio buffers inherited from the parent. The parent sees a
    // failed execve only as exit code 127.
    _exit(127);
  }
  return pid;
}

}  // namespace

// --- ChildProcess --------------------------------------------------------------

bool ChildProcess::Start(const std::vector<std::string>& argv, const EnvChanges& env,
                         const std::string& log_file, const std::string& cwd, int extra_fd) {
  // pid_ has room for one child, so an earlier one is ended first, and its status is cleared so
  // that it is not taken for the new one's.
  Stop();
  status_.reset();
  log_ = log_file;
  const int fd = open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = Spawn(argv, env, fd, cwd, extra_fd);
  if (fd >= 0) close(fd);
  // True means that the fork worked, not that the program could be executed.
  return pid_ > 0;
}

// Also reaps the child: once waitpid returns it, the status is kept and pid_ becomes -1, so that
// no later signal reaches an unrelated process that got the same pid.
bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    pid_ = -1;
    return false;
  }
  return true;
}

// An empty result at the time-out leaves the child running.
std::optional<int> ChildProcess::WaitExit(milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
  return status_;
}

// Asks with SIGTERM, allows 3 seconds, then uses SIGKILL and blocks until the child is reaped.
// Further calls just return the stored status.
std::optional<int> ChildProcess::Stop() {
  if (pid_ <= 0) return status_;
  if (!Running()) return status_;
  kill(pid_, SIGTERM);
  if (WaitExit(3s)) return status_;
  kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) status_ = status;
  pid_ = -1;
  return status_;
}

// --- Helpers -----------------------------------------------------------------

int RunBounded(const std::vector<std::string>& argv, const EnvChanges& env, std::string* output,
               milliseconds timeout) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = Spawn(argv, env, fds[1], "", -1);
  // The parent's write end must go, or read would never report end of file.
  close(fds[1]);
  std::string text;
  const auto until = Clock::now() + timeout;
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // A time-out or an interrupted poll loops back, where the remaining time is worked out again.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, n);
  }
  close(fds[0]);
  if (output) *output = text;
  if (pid <= 0) return -1;
  // The kill has to come before the blocking waitpid. A timed-out run yields -1, though the text
  // read so far is still handed out.
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || timed_out) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Keeps printable ASCII and writes other bytes in hex: a newline becomes \x0a. The backslash is
// escaped too, as \x5c, so it cannot be confused with an escape. The unsigned type keeps bytes
// from 0x80 up at two hex digits.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

// --- XSession ----------------------------------------------------------------

XSession::~XSession() {
  // The window manager is a client of the X server, so it ends first, while its display still
  // exists.
  wm_.Stop();
  xvfb_.Stop();
}

bool XSession::Fail(const std::string& what) {
  error_ = what;
  return false;
}

// Unsets what would lead clients to the surrounding desktop session.
EnvChanges XSession::ClientEnv() const {
  return {{"DISPLAY", display_},
          {"XAUTHORITY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"XDG_RUNTIME_DIR", dir_ + "/runtime"},
          {"LC_ALL", "C.UTF-8"}};
}

// Changes the calling process itself, so it belongs after Start and before the QGuiApplication is
// created, which reads these variables.
void XSession::BecomeClient() const {
  for (const auto& [name, value] : ClientEnv()) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool XSession::Start(const std::string& dir) {
  dir_ = dir;
  for (const char* sub : {"runtime", "wm-home", "wm-config"})
    fs::create_directories(dir_ + "/" + sub);
  chmod((dir_ + "/runtime").c_str(), 0700);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail("pipe failed");
  const bool started = xvfb_.Start(
      {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"},
      {}, dir_ + "/xvfb.log", "", fds[1]);
  // With only the child's copies left open, the read below reports end of file if Xvfb dies.
  close(fds[1]);
  std::string number;
  const auto until = Clock::now() + 15s;
  // Xvfb picks a free display and writes its number and a newline to descriptor 3: "99\n" ends up
  // as ":99". The newline shows that the number is complete.
  while (started && Clock::now() < until && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      // The 100 ms poll limit lets a dead Xvfb be noticed well before the deadline.
      if (!xvfb_.Running()) break;
      continue;
    }
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(fds[0]);
  if (number.empty() || number.find('\n') == std::string::npos)
    return Fail("Xvfb did not report a display within 15 s:\n" + ReadFile(dir_ + "/xvfb.log"));
  number.pop_back();
  display_ = ":" + number;

  // Openbox runs the startup command once it manages the screen.
  const std::string ready = dir_ + "/wm-ready";
  EnvChanges env = ClientEnv();
  // Own home and configuration directories keep the user's openbox settings out of the tests.
  env["HOME"] = dir_ + "/wm-home";
  env["XDG_CONFIG_HOME"] = dir_ + "/wm-config";
  if (!wm_.Start({"openbox", "--sm-disable", "--startup", "touch " + ready}, env,
                 dir_ + "/openbox.log"))
    return Fail("cannot start openbox");
  for (const auto wm_until = Clock::now() + 15s; !fs::exists(ready);) {
    if (!wm_.Running()) return Fail("openbox ended at start:\n" + ReadFile(dir_ + "/openbox.log"));
    if (Clock::now() > wm_until)
      return Fail("openbox did not start within 15 s:\n" + ReadFile(dir_ + "/openbox.log"));
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool XSession::BindKeysyms(const std::vector<unsigned long>& keysyms) {
  std::string error;
  return BindKeysymsOnDisplay(display_, keysyms, &error) || Fail(error);
}

// Gives xdotool's exit code, or -1 if it could not be run or took over 10 seconds, so callers
// compare with 0.
int XSession::Xdo(const std::vector<std::string>& args, std::string* out) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunBounded(argv, ClientEnv(), out, 10s);
}

std::vector<unsigned long> XSession::Windows(pid_t pid, const std::string& name) const {
  // With --all a window must match both the pid and the name, not just one of them.
  std::vector<std::string> args{"search", "--all", "--onlyvisible", "--pid", std::to_string(pid)};
  if (!name.empty()) {
    args.push_back("--name");
    args.push_back(name);
  }
  std::string out;
  std::vector<unsigned long> windows;
  if (Xdo(args, &out) != 0) return windows;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(line.c_str(), &end, 10);
    // Accepts only lines that are a number from start to end.
    if (end != line.c_str() && *end == '\0') windows.push_back(id);
  }
  return windows;
}

unsigned long XSession::WaitForWindow(pid_t pid, const std::string& name,
                                      milliseconds timeout) const {
  for (const auto until = Clock::now() + timeout;;) {
    const std::vector<unsigned long> windows = Windows(pid, name);
    // With several matches the first one listed by xdotool wins; 0 stands for none in time.
    if (!windows.empty()) return windows.front();
    if (Clock::now() > until) return 0;
    std::this_thread::sleep_for(50ms);
  }
}

bool XSession::WaitForWindowGone(unsigned long window, pid_t pid, milliseconds timeout) const {
  for (const auto until = Clock::now() + timeout;;) {
    bool shown = false;
    for (unsigned long w : Windows(pid)) shown = shown || w == window;
    if (!shown) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
}

std::optional<unsigned long> XSession::FocusedWindow() const {
  std::string out;
  if (Xdo({"getwindowfocus"}, &out) != 0) return std::nullopt;
  return std::strtoul(out.c_str(), nullptr, 10);
}

std::optional<unsigned long> XSession::ActiveWindow() const {
  std::string out;
  if (Xdo({"getactivewindow"}, &out) != 0) return std::nullopt;
  return std::strtoul(out.c_str(), nullptr, 10);
}

bool XSession::WaitForFocus(unsigned long window, milliseconds timeout) const {
  // Asks the window manager to activate the window only after a second without focus, then about
  // once a second. A failed query gives an empty optional, which never equals the window.
  auto next_nudge = Clock::now() + 1s;
  for (const auto until = Clock::now() + timeout;;) {
    // The X focus takes the keys; the window manager's active window takes
    // its own key bindings (Alt+F4).
    if (FocusedWindow() == window && ActiveWindow() == window) return true;
    if (Clock::now() > until) return false;
    if (Clock::now() > next_nudge) {
      Xdo({"windowactivate", std::to_string(window)});
      next_nudge = Clock::now() + 1s;
    }
    std::this_thread::sleep_for(50ms);
  }
}

std::optional<QSize> XSession::WindowSize(unsigned long window) const {
  std::string out;
  if (Xdo({"getwindowgeometry", "--shell", std::to_string(window)}, &out) != 0) return std::nullopt;
  // -1 marks a value not seen yet, so output lacking either line gives no size. The offsets 6 and
  // 7 skip "WIDTH=" and "HEIGHT=".
  int width = -1, height = -1;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
  }
  if (width < 0 || height < 0) return std::nullopt;
  return QSize(width, height);
}

// The position is relative to the window, and moving and clicking share one xdotool run.
bool XSession::Click(unsigned long window, QPoint at) const {
  return Xdo({"mousemove", "--window", std::to_string(window), std::to_string(at.x()),
              std::to_string(at.y()), "click", "1"}) == 0;
}

bool XSession::Keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> args{"key", "--delay", "40"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Xdo(args) == 0;
}

bool XSession::TypeAscii(const std::string& text) const {
  return Xdo({"type", "--delay", "40", text}) == 0;
}

bool XSession::WaitUntilHandled(unsigned long window, milliseconds timeout) const {
  std::string error;
  // Three rounds let work that was posted while handling earlier events run as well; the timeout
  // covers all three together.
  if (PingUntilAnswered(display_, window, 3, timeout, &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

bool XSession::Screenshot(unsigned long window, const std::string& png) const {
  std::string out;
  // The helper is a process of its own with its own Qt application, so the caller need not be a
  // client of this display.
  return RunBounded({VARNEL_E2E_WINDOW_GRAB, std::to_string(window), png}, ClientEnv(), &out,
                    15s) == 0;
}

}  // namespace varnel::e2e
