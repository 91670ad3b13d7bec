/*
 * Stores one file's new content as a self-describing copy and reads it back only if its header
 * fits the target. KeepPending writes under a temporary name, flushes and renames; ReadPending
 * rebuilds the same name from the target and checks the header that Header laid out, so those two
 * must change together. Both take the folder from PendingFolder, and no state is held between
 * calls except the path handed back in `copy`, which DropPending takes.
 */
#include "settings/pending_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace settings::detail {

namespace {

constexpr char kMagic[] = "varnel pending write 1\n";

// A write may take only part of the bytes, so the rest is offered again until none is left.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadAll(int fd, std::string* bytes) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    bytes->append(buf, static_cast<std::size_t>(n));
  }
}

// Best effort: a failure here is not reported. A rename or unlink is sure to survive a power loss
// only once the folder itself is flushed.
void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// mkdir -p, each folder it creates with mode 0700.
void MakeFolders(const std::string& folder) {
  // For "/a/b" this makes "/a", then "/a/b"; starting at 1 skips the root. EEXIST also covers a
  // non-folder of that name, which PendingFolder's lstat then refuses.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      const std::string part = folder.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
  }
}

// For the path "/a/b.ini", device 5, inode 9 and 3 bytes of content, the second line is "8 5 9 3".
// The path's length is given because a path may itself hold a newline.
std::string Header(const PendingTarget& t, std::size_t size) {
  std::string h = kMagic;
  h += std::to_string(t.path.size()) + ' ' + std::to_string(t.dev) + ' ' + std::to_string(t.ino) +
       ' ' + std::to_string(size) + '\n';
  h += t.path;
  h += '\n';
  return h;
}

std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::string PendingFolder(bool create) {
  std::string state = Env("XDG_STATE_HOME");
  if (state.empty() || state.front() != '/') {
    const std::string home = Env("HOME");
    if (home.empty() || home.front() != '/') return {};
    state = home + "/.local/state";
  }
  const std::string folder = state + "/varnel";
  if (create) MakeFolders(folder);
  struct stat st;
  // lstat does not follow a link, so a link in the folder's place is refused.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return {};
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return {};  // others could swap the copies
  return folder;
}

std::string PendingName(const PendingTarget& t) {
  char name[96];
  std::snprintf(name, sizeof name, "pending-%016llx-%llx-%llx",
                static_cast<unsigned long long>(Fnv1a(t.path)),
                static_cast<unsigned long long>(t.dev), static_cast<unsigned long long>(t.ino));
  return name;
}

bool KeepPending(const PendingTarget& target, std::string_view bytes, std::string* copy) {
  const std::string folder = PendingFolder(true);
  if (folder.empty()) return false;
  *copy = folder + "/" + PendingName(target);
  // A copy being written has this name until it is complete; the save lock of
  // the target is held, so one of this name is left from a killed save.
  std::string temp = *copy + ".part";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The flush must come before the rename, or a crash could leave the final name on incomplete
  // content.
  bool ok = WriteAll(fd, Header(target, bytes.size())) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), copy->c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

// `copy` is set as soon as the folder is known, even if the result is false; `bytes` changes only
// on success.
bool ReadPending(const PendingTarget& target, std::string* bytes, std::string* copy) {
  const std::string folder = PendingFolder(false);
  if (folder.empty()) return false;
  *copy = folder + "/" + PendingName(target);
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the S_ISREG test then rejects.
  const int fd = ::open(copy->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  std::string all;
  struct stat st;
  const bool read =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ReadAll(fd, &all);
  ::close(fd);
  if (!read) return false;
  // The header must name this very file and the content be whole.
  std::size_t body = 0;
  {
    const std::string_view view(all);
    if (view.substr(0, sizeof kMagic - 1) != kMagic) return false;
    std::size_t pos = sizeof kMagic - 1;
    const std::size_t eol = view.find('\n', pos);
    if (eol == std::string_view::npos) return false;
    std::uint64_t fields[4] = {};
    const char* p = view.data() + pos;
    const char* end = view.data() + eol;
    for (std::uint64_t& f : fields) {
      while (p < end && *p == ' ') ++p;
      // from_chars skips no blanks, hence the loop before it; a number too large for 64 bits is an
      // error.
      const auto r = std::from_chars(p, end, f);
      if (r.ec != std::errc()) return false;
      p = r.ptr;
    }
    const std::uint64_t pathLen = fields[0];
    // In the example of Header, the magic takes 23 bytes, `eol` is 30, the path starts at 31 and
    // `body` is 40; a 43-byte file then has the 3 bytes promised.
    body = eol + 1 + pathLen + 1;
    if (body > view.size() || view.substr(eol + 1, pathLen) != target.path ||
        view[eol + 1 + pathLen] != '\n' || fields[1] != target.dev || fields[2] != target.ino ||
        view.size() - body != fields[3]) {
      return false;
    }
  }
  bytes->assign(all, body, std::string::npos);
  return true;
}

// Without the flush, a crash could bring the removed copy back, and ReadPending would find it
// again.
void DropPending(const std::string& copy) {
  ::unlink(copy.c_str());
  const std::size_t slash = copy.rfind('/');
  if (slash != std::string::npos) SyncFolder(copy.substr(0, slash));
}

}  // namespace settings::detail
