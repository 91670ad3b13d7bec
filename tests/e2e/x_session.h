#pragma once
// A desktop of its own for end-to-end tests: a virtual X server on a free
// display, a real window manager, child programs with bounded waits, and
// keyboard and mouse input through xdotool (XTEST events, as a person's).
#include <sys/types.h>

#include <QPoint>
#include <QSize>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varnel::e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Environment as name -> value; an empty optional removes the name.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// A child program that is always ended: SIGTERM, then SIGKILL, on Stop() or
// destruction. Its stdout and stderr go to a log file.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv with this process's environment changed by `env`, in `cwd`
  // (empty: the current folder). `extra_fd` >= 0 becomes the child's fd 3.
  bool Start(const std::vector<std::string>& argv, const EnvChanges& env,
             const std::string& log_file, const std::string& cwd = "", int extra_fd = -1);
  bool Running();
  // Waits for the exit; its status (as waitpid gives it), or nothing on timeout.
  std::optional<int> WaitExit(milliseconds timeout);
  // Ends the child if it still runs; returns its status when it had one.
  std::optional<int> Stop();
  pid_t pid() const { return pid_; }
  const std::string& log_file() const { return log_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string log_;
};

// Runs argv to its end, at most `timeout` (then kills it); exit code, or -1
// when it did not run, was killed or timed out. Output (stdout and stderr).
int RunBounded(const std::vector<std::string>& argv, const EnvChanges& env, std::string* output,
               milliseconds timeout = std::chrono::seconds(10));

std::string ReadFile(const std::string& path);
// "exit code N" or "killed by signal N" for a waitpid status.
std::string DescribeStatus(int status);
// Bytes as C-style text: printable ASCII as is, the rest as \xNN.
std::string Escaped(const std::string& bytes);

// Xvfb on a free display (-displayfd) with openbox managing it.
class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts both in `dir` (logs, openbox's config home); false with error().
  bool Start(const std::string& dir);
  // Binds otherwise unused keycodes to `keysyms` (e.g. Hangul syllables as
  // 0x100AC00 + n), so that xdotool can press them without remapping a key
  // for each character, which races with the client reading the new map.
  bool BindKeysyms(const std::vector<unsigned long>& keysyms);

  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }
  // The environment for X clients of this session.
  EnvChanges ClientEnv() const;
  // Makes this process itself a client of the session (for a test program
  // whose own widgets get the X input), on Qt's X platform.
  void BecomeClient() const;

  // xdotool with `args`; exit code, output in *out.
  int Xdo(const std::vector<std::string>& args, std::string* out = nullptr) const;

  // Visible top-level windows of process `pid`, optionally with a title that
  // matches the extended regex `name`.
  std::vector<unsigned long> Windows(pid_t pid, const std::string& name = "") const;
  // Polls until such a window exists; 0 on timeout.
  unsigned long WaitForWindow(pid_t pid, const std::string& name, milliseconds timeout) const;
  // Polls until the window is no longer visible.
  bool WaitForWindowGone(unsigned long window, pid_t pid, milliseconds timeout) const;
  // Polls until the window has the input focus and is the window manager's
  // active window, asking the window manager to activate it now and then.
  bool WaitForFocus(unsigned long window, milliseconds timeout) const;
  std::optional<QSize> WindowSize(unsigned long window) const;
  std::optional<unsigned long> FocusedWindow() const;  // X input focus
  std::optional<unsigned long> ActiveWindow() const;   // the window manager's

  // Pointer to `at` in the window's own coordinates, then a left click.
  bool Click(unsigned long window, QPoint at) const;
  // Key chords in xdotool's names ("Return", "ctrl+a", "alt+F4", "UB300").
  bool Keys(const std::vector<std::string>& keys) const;
  // ASCII text through the keys of the server's keyboard map.
  bool TypeAscii(const std::string& text) const;
  // Waits until the program of top-level `window` has handled what was sent to
  // it so far (input, and what that set off, painting included).
  bool WaitUntilHandled(unsigned long window, milliseconds timeout = std::chrono::seconds(20)) const;
  // Saves the window's picture as PNG with the grab helper; false when it failed.
  bool Screenshot(unsigned long window, const std::string& png) const;

 private:
  bool Fail(const std::string& what);

  ChildProcess xvfb_;
  ChildProcess wm_;
  std::string dir_;
  std::string display_;
  std::string error_;
};

}  // namespace varnel::e2e
