/*
 * Runs a benchmark's child program to its end and turns what comes out of it, times, peak memory
 * and counts, into figures. A caller composes the child's variables with Environment, usually on
 * top of a folder from MakeRuntimeDir, and RunProgram forks, execs, collects and waits. RunRound
 * calls the caller's own function for each kind in turn, and SpreadOf and Figure reduce the
 * samples to text. Nothing is shared between calls except the process's environment, which is read
 * and not changed.
 */
#include "app/child_process.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

std::int64_t NowNs() {
  // The cast comes before the multiplication so that the product is 64 bits wide even where tv_sec
  // is narrower.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Names are compared whole, so dropping "HOME" keeps "HOMEPAGE=x". What is in `add` replaces
// nothing: a variable to be overridden must be in `drop` too, or the child gets it twice.
std::vector<std::string> Environment(const std::vector<std::string>& drop,
                                     const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (std::find(drop.begin(), drop.end(), name) == drop.end()) env.push_back(var);
  }
  env.insert(env.end(), add.begin(), add.end());
  return env;
}

namespace {
constexpr unsigned kChildSeconds = 300;  // callgrind runs take some 10 s
}  // namespace

Run RunProgram(const std::vector<std::string>& argv, std::vector<std::string> env,
               const std::string& logFile, bool reportFd) {
  Run run;
  int fds[2] = {-1, -1};
  if (reportFd) {
    if (pipe(fds) != 0) return run;
    env.push_back("FIRST_FRAME_FD=" + std::to_string(fds[1]));
  }
  // These arrays only point into argv and env, so neither may change from here to the exec. execve
  // needs the closing null in both.
  std::vector<const char*> args, envp;
  for (const std::string& a : argv) args.push_back(a.c_str());
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);
  run.startNs = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    if (reportFd) close(fds[0]);
    // O_CLOEXEC closes this descriptor at exec; the two copies made by dup2 do not inherit the
    // flag and stay open.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    alarm(kChildSeconds);  // survives exec: a child that hangs ends, and the bench goes on
    execve(args[0], const_cast<char* const*>(args.data()), const_cast<char* const*>(envp.data()));
    // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent; the status 127 leaves exited0 false.
    _exit(127);
  }
  if (reportFd) {
    // The parent must give up its own write end, or the read below would never see the end of the
    // pipe. Reading comes before the wait so that a child with much to report cannot block on a
    // full pipe. After a failed fork the loop ends at once.
    close(fds[1]);
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) run.report.append(buf, n);
    close(fds[0]);
  }
  if (pid < 0) return run;
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  run.endNs = NowNs();
  run.maxrssKb = ru.ru_maxrss;
  run.exited0 = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

namespace {
bool OnTmpfs(const std::string& dir) {
  struct statfs fs {};
  return statfs(dir.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC &&
         access(dir.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

std::string MakeRuntimeDir(std::string* where) {
  std::vector<std::string> candidates{"/run/user/" + std::to_string(getuid()), "/dev/shm"};
  for (const std::string& base : candidates) {
    if (!OnTmpfs(base)) continue;
    std::string tmpl = base + "/bench-runtime-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl then holds the real path.
    if (mkdtemp(tmpl.data())) {  // 0700, as XDG_RUNTIME_DIR must be
      *where = base + " (tmpfs)";
      return tmpl;
    }
  }
  std::string tmpl = "/tmp/bench-runtime-XXXXXX";
  if (!mkdtemp(tmpl.data())) return {};
  std::fprintf(stderr, "no tmpfs for the runtime folder: %s is on disk\n", tmpl.c_str());
  *where = "/tmp (disk: no tmpfs available)";
  return tmpl;
}

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {  // linear between neighbours
    // The place of quantile q among the sorted samples. For 10, 20, 30, 40 and q = 0.25, pos is
    // 0.75, so i is 0, f is 0.75 and the result 17.5.
    const double pos = q * double(v.size() - 1);
    const std::size_t i = std::size_t(pos);
    const double f = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
  };
  s.median = at(0.5);
  s.q1 = at(0.25);
  s.q3 = at(0.75);
  s.min = v.front();
  s.max = v.back();
  return s;
}

std::string Figure(const Spread& s, int decimals) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*f (%.*f-%.*f)", decimals, s.median, decimals, s.min,
                decimals, s.max);
  return buf;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

long long CallgrindTotal(const std::string& file) {
  std::istringstream in(ReadFile(file));
  long long total = -1;
  for (std::string line; std::getline(in, line);) {
    // A "totals:" line wins wherever it stands; "summary:" counts only while no total was found.
    if (line.rfind("totals:", 0) == 0) total = std::atoll(line.c_str() + 7);
    if (total < 0 && line.rfind("summary:", 0) == 0) total = std::atoll(line.c_str() + 8);
  }
  return total;
}

Round RunRound(std::size_t round, std::size_t count,
               const std::function<std::optional<double>(std::size_t kind)>& once) {
  Round r;
  for (std::size_t i = 0; i < count; ++i) {
    // With count 4, round 1 runs the kinds 1, 2, 3, 0.
    const std::size_t kind = (round + i) % count;
    const std::optional<double> seconds = once(kind);
    if (!seconds) {
      r.failed = kind;
      return r;
    }
    r.seconds += *seconds;
  }
  return r;
}

}  // namespace bench
