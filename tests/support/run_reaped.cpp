// run_reaped COMMAND [ARGS...]: runs COMMAND as a child subreaper, so that
// every process it starts, however it was detached, stays a descendant of
// this one. When COMMAND has ended, every descendant still alive (after a
// short grace for processes that are already ending) is listed and killed,
// and the exit status is 1 unless COMMAND itself failed.
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

pid_t g_child = -1;

void Forward(int signal) {
  if (g_child > 0) ::kill(g_child, signal);
}

// Every process's parent, from /proc.
std::map<pid_t, pid_t> Parents() {
  std::map<pid_t, pid_t> parents;
  DIR* proc = ::opendir("/proc");
  if (!proc) return parents;
  while (dirent* e = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) != 2) continue;
    if (state == 'Z') continue;  // ended, only not yet reaped
    parents[static_cast<pid_t>(pid)] = static_cast<pid_t>(ppid);
  }
  ::closedir(proc);
  return parents;
}

std::set<pid_t> LiveDescendants() {
  const std::map<pid_t, pid_t> parents = Parents();
  std::set<pid_t> found;
  for (const auto& [pid, ppid] : parents) {
    pid_t p = pid;
    for (int depth = 0; depth < 4096 && p > 1; ++depth) {
      if (p == ::getpid()) {
        if (pid != ::getpid()) found.insert(pid);
        break;
      }
      const auto it = parents.find(p);
      if (it == parents.end()) break;
      p = it->second;
    }
  }
  return found;
}

void ReapEnded() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

std::string CommandLine(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : all)
    if (c == '\0') c = ' ';
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: run_reaped COMMAND [ARGS...]\n");
    return 2;
  }
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    std::perror("run_reaped: PR_SET_CHILD_SUBREAPER");
    return 2;
  }
  g_child = ::fork();
  if (g_child < 0) {
    std::perror("run_reaped: fork");
    return 2;
  }
  if (g_child == 0) {
    ::execvp(argv[1], argv + 1);
    std::perror("run_reaped: exec");
    _exit(127);
  }
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, Forward);

  int status = 0;
  while (::waitpid(g_child, &status, 0) < 0 && errno == EINTR) {
  }
  int result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  // Up to five seconds for processes that were told to end and are ending.
  std::set<pid_t> left;
  for (int tries = 0; tries < 50; ++tries) {
    ReapEnded();
    left = LiveDescendants();
    if (left.empty()) break;
    ::usleep(100 * 1000);
  }
  if (left.empty()) return result;

  std::fprintf(stderr, "run_reaped: %zu process(es) still alive after '%s' ended:\n", left.size(),
               argv[1]);
  for (pid_t pid : left) std::fprintf(stderr, "  %d %s\n", pid, CommandLine(pid).c_str());
  for (pid_t pid : left) ::kill(pid, SIGKILL);
  for (int tries = 0; tries < 50 && !LiveDescendants().empty(); ++tries) {
    ReapEnded();
    ::usleep(100 * 1000);
  }
  ReapEnded();
  return result != 0 ? result : 1;
}
