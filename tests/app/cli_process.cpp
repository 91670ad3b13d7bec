/*
 * Forks a child whose standard output and error feed two pipes, then drains both in one poll loop
 * until each reaches end of file or the deadline passes. Reading them together matters: a child
 * blocked on one full pipe would never finish while the parent waited on the other. The child is
 * then reaped and its wait status folded into one number.
 */
#include "app/cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace apptest {

std::string VarnelProgram() {
  return std::string(VARNEL_BINARY_DIR) + "/bin/varnel";
}

ProgramResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                const ProgramOptions& options) {
  ProgramResult result;
  int out[2], err[2];
  // Close-on-exec drops the original pipe ends at execv; the dup2 copies on 1 and 2 do not inherit
  // the flag.
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    if (options.noTerminal) setsid();  // a session of its own: no controlling terminal
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    // Applied after the removals above, so a caller can give DISPLAY a value of its own.
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (options.unprivileged && getuid() == 0) {
      // Group first: once the uid is no longer 0, setgid would be refused.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, read cannot report end of file.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return result;
  }
  const auto until = std::chrono::steady_clock::now() + options.timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_fds = 2;
  bool killed = false;
  while (open_fds > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    // A timeout or an interrupting signal leads back to the deadline check.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so a finished stream cannot wake the loop again.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (killed || WIFSIGNALED(status))
    result.status = 128 + (killed ? SIGKILL : WTERMSIG(status));
  else
    result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace apptest
