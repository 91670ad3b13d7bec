#pragma once
// POSIX file access of the settings store: the identity of a file on disk,
// reading it whole, and replacing it atomically.
#include <cstdint>
#include <string>
#include <string_view>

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

// The whole content of a regular file and the stamp of what was read.
ReadResult ReadFile(const std::string& path, std::string* bytes, FileStamp* stamp);

// Removes the temporary files of that name that killed saves left in the
// folder of `path` (those no running save holds locked), then writes `bytes`
// to a temporary file "." + name + ".XXXXXX" there (in the folder of its
// target when `path` is a symbolic link), flushes it, gives it the old file's
// permissions (and owner and group, where allowed; 0666 less the umask for a
// new file), renames it over the file and flushes the folder. Where the folder may not be written
// (no temporary file can be made) but the file exists and may be written, the
// file is written in place instead: rewritten from its start, cut to length
// and flushed. Fails, leaving everything as it was, when the file exists and
// access(W_OK) refuses it or it is not a regular file, when the folder is
// missing, or is not writable and holds no file yet, or on any I/O error
// before the rename (a failed write in place may leave the file partly
// written). On success `stamp` (may be null) gets the new file's stamp.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, FileStamp* stamp);

}  // namespace settings::detail
