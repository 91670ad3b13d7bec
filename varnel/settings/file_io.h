#pragma once
// POSIX file access of the settings store: the identity of a file on disk,
// reading it whole, locking it for a save, and replacing it safely.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/save_error.h"

namespace settings::detail {

// What tells whether a file changed: device, inode, size, modification time.
struct FileStamp {
  bool exists = false;
  bool regular = false;
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  std::int64_t size = 0;
  std::int64_t mtime_sec = 0;
  std::int64_t mtime_nsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// Larger files are not settings files: they read as unreadable (and so are
// never overwritten). Line offsets are 32-bit.
inline constexpr std::int64_t kMaxReadableBytes = std::int64_t{256} << 20;

enum class ReadResult { kOk, kAbsent, kUnreadable };

// stat() of `path` (following links). kAbsent when it or a folder on the way
// does not exist; kUnreadable for any other failure.
ReadResult StatFile(const std::string& path, FileStamp* stamp);

// The whole content of a regular file and the stamp of what was read. A link
// that ResolveSettingsPath refuses reads as unreadable (and so is never written).
ReadResult ReadFile(const std::string& path, std::string* bytes, FileStamp* stamp);

// The file that `path` names for reading and writing: `path` itself, or the
// end of its chain of symbolic links. A link is followed only when it belongs
// to this user or to the owner of its folder, or its folder may not be written
// by group or others (the kernel's protected-symlinks rule, also applied to
// group-writable folders): another user's link planted in a shared folder
// would otherwise make a save write the settings into a file of the user's
// choosing. kUnsafeLink when refused.
SaveError ResolveSettingsPath(const std::string& path, std::string* target);

// An exclusive advisory lock (flock) for one save of a settings file: taken
// on the file itself, opened for reading, or on its folder while the file does
// not exist. Every save of the store holds it across re-reading the file and
// replacing it. The file rather than a lock file beside it: a folder the user
// may not write (the in-place save) can hold no lock file, and any user who
// may read the shared file can lock it. A rename replaces the locked inode, so
// a lock is only taken when the path still names the inode that was locked.
class SaveLock {
 public:
  SaveLock() = default;
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Waits up to `timeout_ms` for the lock (kLocked after it). Once it holds
  // the lock on the file, finishes a killed in-place save of it first.
  SaveError Acquire(const std::string& path, int timeout_ms = 10000);
  void Release();

  const std::string& target() const { return target_; }
  bool file_exists() const { return on_file_; }
  // The locked file's content (kAbsent while it does not exist).
  ReadResult Read(std::string* bytes, FileStamp* stamp) const;

 private:
  int fd_ = -1;
  bool on_file_ = false;
  std::string target_;
};

// Writes `bytes` as the new content of the locked file.
//
// Through a temporary file ".<name>.varnel-tmp.XXXXXX" in the same folder
// (mode 0600 while it is written, then the old file's mode, or 0666 less the
// umask for a new file), flushed, renamed over the file, folder flushed. Each
// such save first removes stale temporary files of that name: only files that
// carry the marker, belong to this user, have mode 0600, one link, no lock of
// any kind (flock, POSIX or open-file-description record locks) and were last
// changed more than a minute ago; nothing else beside the file is removed.
//
// In place (keeping inode, owner, group, mode and links), when the file
// belongs to another user, has more than one link, has a group this user may
// not give it, or lies in a folder where no temporary file can be made or the
// rename is refused (a sticky folder). The new content is first kept in the
// user's state folder (pending_write.h), then the file is rewritten from its
// start, cut to length and flushed, then the copy is removed.
//
// Fails, changing nothing, when access(W_OK) refuses the file or it is not a
// regular file, when the folder is missing, or is not writable and holds no
// file yet, or on any I/O error before the rename. On success `stamp` (may be
// null) gets the new file's stamp.
SaveError SaveLockedFile(const SaveLock& lock, std::string_view bytes, FileStamp* stamp);

// Finishes the in-place save of `path` that a killed process left (see
// pending_write.h), when there is one: what a start does before it reads.
void FinishPendingWrite(const std::string& path);

// Acquire, then SaveLockedFile: one save without a merge.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, FileStamp* stamp);

}  // namespace settings::detail
