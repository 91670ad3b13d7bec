#include "settings/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace settings::detail {

namespace {

constexpr off_t kMaxFileBytes = kMaxReadableBytes;

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.regular = S_ISREG(st.st_mode);
  s.dev = static_cast<std::uint64_t>(st.st_dev);
  s.ino = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.mtime_sec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  s.mtime_nsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return s;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file that a write of `path` must replace: the target of a link.
std::string WriteTarget(const std::string& path) {
  struct stat lst;
  if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

void SplitFolder(const std::string& path, std::string* folder, std::string* name) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

// The temporary files of `name`: "." + name + "." + the six letters or digits
// that mkostemp puts in place of XXXXXX.
bool IsTempOf(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
      entry[name.size() + 1] != '.') {
    return false;
  }
  for (char c : entry.substr(name.size() + 2)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes the temporary files that earlier saves of `name` left in `folder`
// when they were killed. A save holds a lock on its temporary file until it
// has renamed it, so a file whose lock can be taken belongs to no running save.
void RemoveStaleTemps(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  while (const struct dirent* e = ::readdir(dir)) {
    if (!IsTempOf(e->d_name, name)) continue;
    const int fd =
        ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held, now;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      ::unlinkat(dfd, e->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// Writes `bytes` over the file itself, for a folder in which no temporary file
// can be made: from the start, then cut to their length, then flushed.
bool WriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes,
                  FileStamp* stamp) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == old.st_dev &&
            st.st_ino == old.st_ino;
  if (ok) ok = WriteAll(fd, bytes);
  if (ok) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (ok) ok = ::fstat(fd, &st) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && stamp) *stamp = StampOf(st);
  return ok;
}

mode_t CurrentUmask() {
  mode_t m = ::umask(0);  // the program has one thread
  ::umask(m);
  return m;
}

}  // namespace

ReadResult StatFile(const std::string& path, FileStamp* stamp) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *stamp = FileStamp{};
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kAbsent : ReadResult::kUnreadable;
  }
  *stamp = StampOf(st);
  return ReadResult::kOk;
}

ReadResult ReadFile(const std::string& path, std::string* bytes, FileStamp* stamp) {
  bytes->clear();
  *stamp = FileStamp{};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kAbsent : ReadResult::kUnreadable;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  *stamp = StampOf(st);
  bytes->resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == bytes->size()) bytes->resize(bytes->size() * 2);
    ssize_t n = ::read(fd, bytes->data() + have, bytes->size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes->clear();
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > static_cast<std::size_t>(kMaxFileBytes)) {
      ::close(fd);
      bytes->clear();
      return ReadResult::kUnreadable;
    }
  }
  bytes->resize(have);
  ::close(fd);
  return ReadResult::kOk;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, FileStamp* stamp) {
  if (path.empty()) return false;
  const std::string target = WriteTarget(path);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return false;
    if (::access(target.c_str(), W_OK) != 0) return false;  // read-only for this user
  } else if (errno != ENOENT) {
    return false;
  }

  std::string folder, name;
  SplitFolder(target, &folder, &name);
  std::string temp = (folder == "/" ? std::string() : folder) + "/." + name + ".XXXXXX";
  RemoveStaleTemps(folder, name);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    // A folder the user may not write, holding a file the user may write (a
    // shared file set up by an administrator): the file is written in place.
    if (exists && (errno == EACCES || errno == EPERM))
      return WriteInPlace(target, old, bytes, stamp);
    return false;
  }
  ::flock(fd, LOCK_EX);  // held until the rename: see RemoveStaleTemps

  bool ok = WriteAll(fd, bytes);
  if (ok) {
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    ok = ::fchmod(fd, mode) == 0;
  }
  if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed for an ordinary user: the file keeps our owner, which the
      // check above found allowed to write the old one anyway.
    }
  }
  if (ok) ok = ::fsync(fd) == 0;
  struct stat st;
  if (ok) ok = ::fstat(fd, &st) == 0;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);  // after the rename, so that the lock covers it; fsync reported any write error
  if (!ok) return false;
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);  // makes the rename durable; a failure here changes nothing
    ::close(dfd);
  }
  if (stamp) *stamp = StampOf(st);
  return true;
}

}  // namespace settings::detail
