#pragma once
// Private-profile (INI) store working on raw code page 949 bytes: the three
// documented profile operations (GetPrivateProfileIntA, GetPrivateProfileStringA with
// a 250-byte buffer, WritePrivateProfileStringA) and a grouping of calls.
//
// Cache. One parsed copy per path (the path string as given) is kept in
// memory. A call or an outermost ProfileGroup begins by comparing the file on
// disk (device, inode, size, modification time with nanoseconds) with the
// copy and re-parses it when it differs; a call outside any group therefore
// checks for itself, and the calls inside a group share the group's one check.
//
// Writes. Each write changes the cached copy at once, so the next read sees
// it. The file is written when the call ends, or for calls inside a group
// when the outermost group ends: once per group, however many keys changed,
// and not at all when no value changed. A write holds the file's save lock
// (file_io.h) across re-reading and replacing it: when another process changed
// the file since it was read, the values this run changed are applied again,
// in order, to the new content, so concurrent saves keep each other's keys.
// The file is replaced through a temporary file, or written in place (with a
// copy kept first in the user's state folder) for a file of another owner,
// with other links, or in a folder that may not be written; see file_io.h. A
// file that the user may not write (access(W_OK) fails), a file that could not
// be read, a refused link, a missing folder, a new file in a folder that may
// not be written or any I/O error is a failed write: the file on disk stays as
// it was, the values stay in the cache for the rest of the run (the next group
// end tries again), LastSaveError tells why, and nothing is thrown. The cache
// is dropped in favour of the disk when the file is changed by someone else
// between calls or groups.
//
// Reading rules and the layout of written lines: see ini_document.h. In short:
// CRLF, LF or a lone CR, no final newline, blanks around names and '=', lines
// without '=', ';' comments, duplicate sections and keys (the first is read
// and written), long lines, NUL bytes and bytes >= 0x80
// are all tolerated; every line that is not written keeps its bytes and line
// end. New lines take the file's first line end (CRLF for a new file); a new
// section is appended after one blank line. A file with a UTF-8, UTF-16LE or
// UTF-16BE mark is read as Unicode, given to the program as code page 949 and
// written back in its own encoding (file_text.h).
//
// Threads: like the program, the store is used from one thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/save_error.h"

namespace settings {

// Leading signed decimal number of the value (after the string rule below):
// `def` when the file, section or key is absent or the value is empty or
// blank; 0 when the value does not start with '+', '-' or a digit followed by
// digits; the digits wrap to 32 bits (4294967251 reads -45).
// (16-bit fields keep the low 16 bits when the caller narrows it, as the
// original's casts did.)
int GetProfileInt(std::string_view section, std::string_view key, int def, const std::string& path);

// The value, blanks around it dropped, one pair of enclosing quotes removed,
// at most 249 bytes; "" when absent. A NUL byte ends the value (as in a C
// buffer).
std::string GetProfileString(std::string_view section, std::string_view key,
                             const std::string& path);

// Creates file, section and key as needed, else replaces the value in place.
// The value is cut at its first NUL, CR or LF. Returns false when the file
// could not be written (callers may ignore it); inside a group it returns true
// and the write reaches the disk (or fails) when the outermost group ends.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

// The same two for text that is UTF-8 rather than code page 949 (the
// spooler's queue names). A file without a mark holds such a value as its
// bytes are; a Unicode file (UTF-8, UTF-16LE or UTF-16BE with its mark) holds
// its characters, also those that code page 949 lacks, and the program's
// code page 949 readers see those as "?". An ill-formed piece of `value` is
// written to a Unicode file as U+FFFD, so it reads back as another value.
std::string GetProfileStringUtf8(std::string_view section, std::string_view key,
                                 const std::string& path);
bool WriteProfileStringUtf8(std::string_view section, std::string_view key, std::string_view value,
                            const std::string& path);

// While alive, calls on `path` share one check of the file on disk (made at
// construction) and their writes reach the disk once, at destruction.
// Groups nest; only the outermost one checks and writes.
class ProfileGroup {
 public:
  explicit ProfileGroup(const std::string& path);
  ~ProfileGroup();
  ProfileGroup(const ProfileGroup&) = delete;
  ProfileGroup& operator=(const ProfileGroup&) = delete;

 private:
  friend class ProfileSectionReader;
  void* file_;  // the store's cached file of the path; lives while any group is open
};

// Reads keys of one section at the cost of one section lookup: every Get*
// returns exactly what the free function of the same name returns for this
// section and path. Holds a ProfileGroup on `path` while alive. For readers
// of many keys (ReadLibrary reads 254 sections x 8 keys).
class ProfileSectionReader {
 public:
  ProfileSectionReader(std::string_view section, const std::string& path);
  ~ProfileSectionReader();
  ProfileSectionReader(const ProfileSectionReader&) = delete;
  ProfileSectionReader& operator=(const ProfileSectionReader&) = delete;

  bool exists() const;  // the file holds the section
  int GetInt(std::string_view key, int def) const;
  std::string GetString(std::string_view key) const;

 private:
  ProfileGroup group_;
  std::size_t section_;
};

// The outcome of the save that ended the last outermost call or group on
// `path` that made write calls: kNone when it wrote the file or had nothing
// to write, else why the file was left as it was.
SaveError LastSaveError(const std::string& path);

// --- For tests, benchmarks and derived caches -------------------------------

// Process-wide counters of the store's work.
struct ProfileStats {
  std::uint64_t disk_checks = 0;    // stat() of a file at a call or group start
  std::uint64_t loads = 0;          // parses of a file's content
  std::uint64_t writes = 0;         // files replaced on disk
  std::uint64_t failed_writes = 0;  // writes that left the file as it was
};
ProfileStats GetProfileStats();

// A number that changes whenever the cached content of `path` may have changed
// (a re-parse or a changed value). Checks the disk like a call does.
std::uint64_t ProfileContentVersion(const std::string& path);

// Forgets every cached file (pending failed writes included) so that the next
// call parses from disk. Does nothing while a group is open.
void DropProfileCache();

}  // namespace settings
