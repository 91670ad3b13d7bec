#include "settings/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "settings/pending_write.h"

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

std::string FolderOf(const std::string& path) {
  std::string folder, name;
  SplitFolder(path, &folder, &name);
  return folder;
}

// Whether a link in a folder of this owner and mode may be followed.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  if (link.st_uid == ::geteuid() || link.st_uid == folder.st_uid) return true;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The marker of the program's temporary files: no user names a file so.
constexpr std::string_view kTempMarker = ".varnel-tmp.";

// "." + name + ".varnel-tmp." + the six letters or digits of mkostemp.
bool IsOurTempOf(std::string_view entry, std::string_view name) {
  const std::size_t prefix = 1 + name.size() + kTempMarker.size();
  if (entry.size() != prefix + 6 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
      entry.substr(1 + name.size(), kTempMarker.size()) != kTempMarker) {
    return false;
  }
  for (char c : entry.substr(prefix)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether any process holds a record lock (POSIX or open file description)
// on any part of the open file.
bool HasRecordLock(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;
  probe.l_pid = 0;
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return true;  // unknown: assume held
  return probe.l_type != F_UNLCK;
}

constexpr time_t kStaleSeconds = 60;

// Removes the temporary files that earlier saves of `name` left in `folder`
// when they were killed: only what is surely ours and abandoned (see
// SaveLockedFile). A running save holds its temporary file under flock until
// the rename, and it is younger than a minute anyway.
void RemoveStaleTemps(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  const time_t now = ::time(nullptr);
  while (const struct dirent* e = ::readdir(dir)) {
    if (!IsOurTempOf(e->d_name, name)) continue;
    const int fd =
        ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held, again;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        (held.st_mode & 07777) == 0600 && held.st_nlink == 1 &&
        now - held.st_mtim.tv_sec > kStaleSeconds && !HasRecordLock(fd) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, e->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
        again.st_dev == held.st_dev && again.st_ino == held.st_ino) {
      ::unlinkat(dfd, e->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// The whole content of the open regular file `fd` from its current offset.
ReadResult ReadOpenFile(int fd, std::string* bytes, FileStamp* stamp) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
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
      bytes->clear();
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > static_cast<std::size_t>(kMaxFileBytes)) {
      bytes->clear();
      return ReadResult::kUnreadable;
    }
  }
  bytes->resize(have);
  return ReadResult::kOk;
}

// Writes `bytes` over the file itself: from the start, then cut to their
// length, then flushed. Only when `target` is still the inode `old`.
SaveError WriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes,
                       FileStamp* stamp) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return errno == EACCES || errno == EPERM ? SaveError::kNotWritable : SaveError::kIo;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == old.st_dev &&
            st.st_ino == old.st_ino;
  if (ok) ok = WriteAll(fd, bytes);
  if (ok) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (ok) ok = ::fstat(fd, &st) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) return SaveError::kIo;
  if (stamp) *stamp = StampOf(st);
  return SaveError::kNone;
}

// The file's absolute path without links, with its device and inode.
bool PendingTargetOf(const std::string& target, const struct stat& st, PendingTarget* t) {
  char* real = ::realpath(target.c_str(), nullptr);
  if (!real) return false;
  t->path = real;
  std::free(real);
  t->dev = static_cast<std::uint64_t>(st.st_dev);
  t->ino = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// The crash-safe write in place: the copy first, then the file, then the copy goes.
SaveError WriteInPlaceSafely(const std::string& target, const struct stat& old,
                             std::string_view bytes, FileStamp* stamp) {
  PendingTarget t;
  std::string copy;
  if (!PendingTargetOf(target, old, &t) || !KeepPending(t, bytes, &copy))
    return SaveError::kNoStateFolder;
  const SaveError e = WriteInPlace(target, old, bytes, stamp);
  if (e == SaveError::kNone) DropPending(copy);
  return e;  // a failed write keeps its copy: the next start finishes it
}

// A pending copy that a killed in-place save left for the locked file is
// written first. False when one exists and could not be written.
bool FinishPending(const std::string& target, int lockedFd) {
  struct stat st;
  if (lockedFd < 0 || ::fstat(lockedFd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
  PendingTarget t;
  std::string bytes, copy;
  if (!PendingTargetOf(target, st, &t) || !ReadPending(t, &bytes, &copy)) return true;
  // Killed after the file was written whole: nothing to finish.
  std::string now;
  FileStamp stamp;
  const bool done = ::lseek(lockedFd, 0, SEEK_SET) == 0 &&
                    ReadOpenFile(lockedFd, &now, &stamp) == ReadResult::kOk && now == bytes;
  if (!done && WriteInPlace(target, st, bytes, nullptr) != SaveError::kNone) return false;
  DropPending(copy);
  return true;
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
  std::string target;
  if (ResolveSettingsPath(path, &target) != SaveError::kNone) return ReadResult::kUnreadable;
  int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kAbsent : ReadResult::kUnreadable;
  }
  // A shared lock keeps an in-place save from being read half-written; a lock
  // held too long does not keep the file from being read.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK &&
         std::chrono::steady_clock::now() < until) {
    ::usleep(2000);
  }
  const ReadResult r = ReadOpenFile(fd, bytes, stamp);
  ::close(fd);
  return r;
}

SaveError ResolveSettingsPath(const std::string& path, std::string* target) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link;
    if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      *target = p;
      return SaveError::kNone;
    }
    const std::string folder = FolderOf(p);
    struct stat dir;
    if (::stat(folder.c_str(), &dir) != 0 || !MayFollow(link, dir)) return SaveError::kUnsafeLink;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return SaveError::kIo;
    std::string next(buf, static_cast<std::size_t>(n));
    p = next.front() == '/' ? next : (folder == "/" ? std::string() : folder) + "/" + next;
  }
  return SaveError::kIo;  // a loop of links
}

SaveLock::~SaveLock() {
  Release();
}

void SaveLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  on_file_ = false;
}

SaveError SaveLock::Acquire(const std::string& path, int timeout_ms) {
  Release();
  if (path.empty()) return SaveError::kNoFolder;
  if (const SaveError e = ResolveSettingsPath(path, &target_); e != SaveError::kNone) return e;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    struct stat now;
    const bool exists = ::stat(target_.c_str(), &now) == 0;
    if (!exists && errno != ENOENT) {
      return errno == ENOTDIR  ? SaveError::kNoFolder
             : errno == EACCES ? SaveError::kNotWritable
                               : SaveError::kIo;
    }
    if (exists && !S_ISREG(now.st_mode)) return SaveError::kNotRegular;
    const std::string what = exists ? target_ : FolderOf(target_);
    const int fd = ::open(
        what.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (exists ? 0 : O_DIRECTORY));
    if (fd < 0) {
      if (errno == ENOENT && exists) continue;  // replaced meanwhile
      if (!exists && errno == ENOENT) return SaveError::kNoFolder;
      if (exists) return SaveError::kUnreadable;
      // A folder that may not be read: a new file is saved without the lock.
      return SaveError::kNone;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
        ::close(fd);
        return SaveError::kLocked;
      }
      ::usleep(1000);
    }
    // Locked: is it still what the path names?
    struct stat held, again;
    const bool again_exists = ::stat(target_.c_str(), &again) == 0;
    bool same = false;
    if (::fstat(fd, &held) == 0) {
      same = exists ? again_exists && again.st_dev == held.st_dev && again.st_ino == held.st_ino
                    : !again_exists;
    }
    if (same) {
      fd_ = fd;
      on_file_ = exists;
      if (on_file_ && !FinishPending(target_, fd_)) {
        Release();
        return SaveError::kIo;
      }
      return SaveError::kNone;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= until) return SaveError::kLocked;
  }
}

ReadResult SaveLock::Read(std::string* bytes, FileStamp* stamp) const {
  bytes->clear();
  *stamp = FileStamp{};
  if (!on_file_) return ReadResult::kAbsent;
  if (::lseek(fd_, 0, SEEK_SET) != 0) return ReadResult::kUnreadable;
  return ReadOpenFile(fd_, bytes, stamp);
}

SaveError SaveLockedFile(const SaveLock& lock, std::string_view bytes, FileStamp* stamp) {
  const std::string& target = lock.target();
  if (target.empty()) return SaveError::kNoFolder;
  struct stat old;
  const bool exists = lock.file_exists() && ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return SaveError::kNotRegular;
    if (::access(target.c_str(), W_OK) != 0) return SaveError::kNotWritable;
    // Another user's file, or one with other names: a new file would take
    // this user's owner or cut the links.
    if (old.st_uid != ::geteuid() || old.st_nlink > 1)
      return WriteInPlaceSafely(target, old, bytes, stamp);
  }

  std::string folder, name;
  SplitFolder(target, &folder, &name);
  std::string temp =
      (folder == "/" ? std::string() : folder) + "/." + name + std::string(kTempMarker) + "XXXXXX";
  RemoveStaleTemps(folder, name);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    const int err = errno;
    // A folder the user may not write, holding a file the user may write (a
    // shared file set up by an administrator): the file is written in place.
    if (exists && (err == EACCES || err == EPERM))
      return WriteInPlaceSafely(target, old, bytes, stamp);
    if (err == ENOENT || err == ENOTDIR) return SaveError::kNoFolder;
    return err == EACCES || err == EPERM || err == EROFS ? SaveError::kNotWritable : SaveError::kIo;
  }
  ::flock(fd, LOCK_EX);  // held until the rename: see RemoveStaleTemps
  const auto giveUp = [&] {
    ::unlink(temp.c_str());
    ::close(fd);
  };
  // The old file's group, where this user may give it; else in place.
  if (exists && old.st_gid != ::getegid() &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    giveUp();
    return WriteInPlaceSafely(target, old, bytes, stamp);
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (ok) {  // the final mode just before the rename: a killed save's file is 0600
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    ok = ::fchmod(fd, mode) == 0;
  }
  struct stat st;
  if (ok) ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    giveUp();
    return SaveError::kIo;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    giveUp();
    // A sticky folder refuses to replace a file of another owner.
    if (exists && (err == EPERM || err == EACCES))
      return WriteInPlaceSafely(target, old, bytes, stamp);
    return SaveError::kIo;
  }
  ::close(fd);  // after the rename, so that the lock covers it; fsync reported any write error
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);  // makes the rename durable; a failure here changes nothing
    ::close(dfd);
  }
  if (stamp) *stamp = StampOf(st);
  return SaveError::kNone;
}

void FinishPendingWrite(const std::string& path) {
  std::string target, bytes, copy;
  struct stat st;
  PendingTarget t;
  if (ResolveSettingsPath(path, &target) != SaveError::kNone || ::stat(target.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode) || !PendingTargetOf(target, st, &t) || !ReadPending(t, &bytes, &copy)) {
    return;
  }
  SaveLock lock;
  lock.Acquire(path);  // finishes it under the lock
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, FileStamp* stamp) {
  SaveLock lock;
  if (lock.Acquire(path) != SaveError::kNone) return false;
  return SaveLockedFile(lock, bytes, stamp) == SaveError::kNone;
}

}  // namespace settings::detail
