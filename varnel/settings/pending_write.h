#pragma once
// The copy that makes an in-place save crash-safe: before a file is rewritten
// in place, its new content is kept in the user's own state folder
// ($XDG_STATE_HOME/varnel when that is absolute, else ~/.local/state/varnel,
// mode 0700); the copy is removed once the file is written and flushed. A copy
// that a killed save left is finished by the next start or save of that file.
//
// A copy is named for its target: a hash of the target's absolute path, its
// device and inode, and holds that path, device and inode in its header, so
// that it is only ever written over the very file it was made for.
#include <cstdint>
#include <string>
#include <string_view>

namespace settings::detail {

struct PendingTarget {
  std::string path;  // absolute, without links
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
};

// The state folder, made (mode 0700) when missing and `create`; "" when there
// is no home, or the folder is missing or not a folder of this user's that
// only this user may write.
std::string PendingFolder(bool create);

// The copy's file name (in PendingFolder) for `target`.
std::string PendingName(const PendingTarget& target);

// Writes `bytes` as the copy for `target`, durably (through a temporary file
// renamed into place, both flushed). `copy` gets its path. False when the
// state folder is unavailable or a write fails; then no copy exists.
bool KeepPending(const PendingTarget& target, std::string_view bytes, std::string* copy);

// The content of the copy for `target`, when one exists whose header names
// exactly `target`; false otherwise.
bool ReadPending(const PendingTarget& target, std::string* bytes, std::string* copy);

// Removes a copy once its write is done, and flushes the folder.
void DropPending(const std::string& copy);

}  // namespace settings::detail
