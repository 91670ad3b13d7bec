#pragma once
// Helpers of the settings tests: a scratch folder, whole-file reads and
// writes, file identity, and running a check as an unprivileged user.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace settings_test {

// A fresh folder, removed with everything in it.
class TempDir : public testsupport::TempDir {
 public:
  TempDir() : testsupport::TempDir("varnel_settings") {}
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropPrivileges = 77;

// Runs `check` in a child process as an unprivileged user and returns its exit
// code (0 for success), or kCannotDropPrivileges when that is impossible.
// As root the child becomes user and group 65534 (nobody); otherwise the
// process is unprivileged already and the child keeps its user. The child
// shares nothing with the parent's store cache that it could write: it must
// call settings::DropProfileCache() first.
inline int RunUnprivileged(const std::function<int()>& check) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return kCannotDropPrivileges;
  if (pid == 0) {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(kCannotDropPrivileges);
      }
      if (::setuid(0) == 0) ::_exit(kCannotDropPrivileges);  // privileges must be gone
    }
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Gives the unprivileged user of RunUnprivileged `path` (as root: chown).
inline void GiveToUnprivileged(const std::string& path) {
  if (::geteuid() == 0) {
    if (::chown(path.c_str(), kNobody, kNobody) != 0) std::perror("chown");
  }
}

}  // namespace settings_test
