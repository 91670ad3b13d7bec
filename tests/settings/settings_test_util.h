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

namespace settings_test {

// A fresh folder under $TMPDIR (else /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/varnel_settings_XXXXXX";
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // Folders a test made read-only must become writable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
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
