/*
 * Runs child programs to completion with their output captured, and turns files and folders into
 * strings that tests can compare whole.
 */
#include "hardening/process_util.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hardening {

ScratchDir::ScratchDir() : TempDir("varnel-hardening") {
  if (path().empty()) throw std::runtime_error("mkdtemp failed");
  // mkdtemp creates the folder with mode 0700, which would keep other users out.
  chmod(path().c_str(), 0755);
}

int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        std::string* output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, even at its time-out
    // If the parent died before prctl took effect, no death signal would come, so a changed parent
    // pid ends the child here.
    if (getppid() != parent) _exit(127);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    execv(args[0], args.data());
    _exit(127);
  }
  // While this write end stays open, the read loop below can't see end of file.
  close(fds[1]);
  std::string text;
  char buf[4096];
  // Drained before waitpid, since a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(fds[0]);
  if (output) *output = text;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  // SIGKILL (9) gives 137; a failed execv shows up as exit status 127.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
  // A file that can't be opened yields an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    std::ostringstream desc;
    // A root-owned file of mode 0600 starts "600 0:0 "; the kill test matches that "600 " prefix.
    desc << std::oct << (st.st_mode & 07777) << std::dec << " " << st.st_uid << ":" << st.st_gid
         << " " << ReadAll(e.path().string());
    entries[e.path().filename().string()] = desc.str();
  }
  return entries;
}

}  // namespace hardening
