#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "settings/profile_store.h"

namespace settings {

namespace {

// "%d" of an int, without allocation.
class IntText {
 public:
  explicit IntText(int v) {
    auto r = std::to_chars(buf_, buf_ + sizeof buf_, v);
    // to_chars writes no terminating NUL, so the length has to come from the end pointer.
    len_ = static_cast<std::size_t>(r.ptr - buf_);
  }
  // The view points into this object's buffer. The callers here use it within the same full
  // expression, while the temporary IntText still lives.
  std::string_view view() const { return {buf_, len_}; }

 private:
  // A 32-bit int needs at most 11 characters ("-2147483648"), so the conversion cannot run out of
  // room.
  char buf_[16];
  std::size_t len_ = 0;
};

std::string Numbered(std::string_view prefix, int n) {
  std::string s(prefix);
  s += IntText(n).view();
  return s;
}

void WriteInt(std::string_view section, std::string_view key, int v, const std::string& path) {
  WriteProfileString(section, key, IntText(v).view(), path);
}

// Keeps the low 16 bits, as the original's (short) casts do.
std::int16_t ReadInt16(const ProfileSectionReader& r, std::string_view key, int def) {
  // Values outside the range wrap rather than clamp: 40000 in the file becomes -25536, and 65536
  // becomes 0.
  return static_cast<std::int16_t>(r.GetInt(key, def));
}

// The seven values of a library entry or a TAB section, in key order.
void ReadValues(const ProfileSectionReader& r, WatermarkSettings& w) {
  // MSG is left alone; ReadLibrary sets it itself, and ReadTabSettings leaves it empty.
  w.ANGLE = ReadInt16(r, "ANGLE", 0);
  w.XRELPOS = ReadInt16(r, "XRELPOS", 0);
  w.YRELPOS = ReadInt16(r, "YRELPOS", 0);
  w.FONT = ReadInt16(r, "FONT", 0);
  w.FNTSZ = ReadInt16(r, "FNTSZ", kAbsentFontSize);
  w.FNTSHD = ReadInt16(r, "FNTSHD", kAbsentShade);
  w.OUTLINE = ReadInt16(r, "OUTLINE", 0);
}

bool HasSlash(std::string_view p) {
  return p.find('/') != std::string_view::npos;
}

// Without a slash the folder is ".", and a file directly under the root gives "/" instead of the
// empty string that the substr would yield.
std::string FolderOf(const std::string& p) {
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string BaseName(const std::string& p) {
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  std::string r = folder;
  if (r.empty() || r.back() != '/') r += '/';
  r += name;
  return r;
}

// mkdir -p with mode 0700 for each folder it creates.
void MakeFolders(const std::string& folder) {
  // Starts at 1 so that a leading '/' does not produce an empty first part. "/home/u/.config"
  // tries "/home", "/home/u" and then the whole path.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      std::string part = folder.substr(0, i);
      // A folder that is already there is fine. Any other error ends the walk without a report,
      // and SettingsFilePath still returns its path.
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
  }
}

}  // namespace

void WriteWatermarkValues(std::string_view section, const WatermarkSettings& w,
                          const std::string& path) {
  WriteInt(section, "ANGLE", w.ANGLE, path);
  WriteInt(section, "XRELPOS", w.XRELPOS, path);
  WriteInt(section, "YRELPOS", w.YRELPOS, path);
  WriteInt(section, "FONT", w.FONT, path);
  WriteInt(section, "FNTSZ", w.FNTSZ, path);
  WriteInt(section, "FNTSHD", w.FNTSHD, path);
  WriteInt(section, "OUTLINE", w.OUTLINE, path);
}

std::string LibrarySection(int i) {
  return Numbered("WM", i);
}
std::string TabSection(int tab) {
  return Numbered("TAB", tab);
}

// --- Path ------------------------------------------------------------------

std::string SettingsPathRule(std::string_view argv0, std::string_view exe_path) {
  std::string p;
  p.reserve(argv0.size() + 3);
  for (char c : argv0) {
    if (c != '"') p += c;
  }
  // Tested after the quotes are gone, so an argv0 of just two quotes also falls back to the
  // executable's path.
  if (p.empty()) p = exe_path;
  // Fewer than three bytes leave nothing rather than letting the subtraction wrap around: "ab"
  // becomes plain "ini".
  p.resize(p.size() >= 3 ? p.size() - 3 : 0);
  p += "ini";
  return p;
}

PathProbe ProcessPathProbe() {
  PathProbe probe;
  char buf[4096];
  if (::getcwd(buf, sizeof buf)) probe.cwd = buf;
  probe.getenv = [](const char* name) {
    // getenv returns null for an unset variable, which a std::string must not be built from. Unset
    // and empty therefore look the same to PerUserFolder.
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  probe.file_exists = [](const std::string& p) { return ::access(p.c_str(), F_OK) == 0; };
  // Creating a file takes both write and search permission on the folder. A folder that does not
  // exist fails the check too and counts as not writable.
  probe.folder_writable = [](const std::string& d) {
    return ::access(d.c_str(), W_OK | X_OK) == 0;
  };
  return probe;
}

namespace {
// $XDG_CONFIG_HOME/varnel when that is absolute, else $HOME/.config/varnel;
// "" when neither is known.
std::string PerUserFolder(const PathProbe& probe) {
  if (!probe.getenv) return {};
  std::string config = probe.getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as if it were unset.
  if (config.empty() || config.front() != '/') {
    const std::string home = probe.getenv("HOME");
    config = home.empty() ? std::string() : JoinPath(home, ".config");
  }
  return config.empty() ? std::string() : JoinPath(config, "varnel");
}
}  // namespace

std::string SettingsFilePath(std::string_view argv0, std::string_view exe_path,
                             const PathProbe& probe, bool* used_fallback) {
  if (used_fallback) *used_fallback = false;
  std::string p = SettingsPathRule(argv0, exe_path);
  // Started as "varnel" from /opt/x/varnel, the rule gives "varini" and this step "/opt/x/varini".
  // It must come before the step for relative paths, which would otherwise place a bare name in
  // the current folder.
  if (!HasSlash(p) && HasSlash(exe_path)) {
    p = JoinPath(FolderOf(std::string(exe_path)), p);
  }
  if (!p.empty() && p.front() != '/' && !probe.cwd.empty()) {
    // Leading "./" parts are dropped so they do not end up inside the joined path: "./varini" in
    // /home/u gives "/home/u/varini". A "../" is kept as it is.
    std::string_view rel = p;
    while (rel.substr(0, 2) == "./") rel.remove_prefix(2);
    p = JoinPath(probe.cwd, rel);
  }
  // A probe function that is not set counts as "file missing" here and as "folder writable" below,
  // so an empty probe never leads to the fallback. An existing file is kept even when its folder
  // is read-only.
  const bool exists = probe.file_exists && probe.file_exists(p);
  const bool writable = !probe.folder_writable || probe.folder_writable(FolderOf(p));
  if (!exists && !writable) {
    const std::string folder = PerUserFolder(probe);
    if (!folder.empty()) {
      p = JoinPath(folder, BaseName(p));
      if (used_fallback) *used_fallback = true;
    }
  }
  return p;
}

std::string PerUserSettingsFilePath(std::string_view argv0, std::string_view exe_path,
                                    const PathProbe& probe) {
  const std::string folder = PerUserFolder(probe);
  // With no per-user folder the fallback inside SettingsFilePath cannot apply either, so the
  // result is the path beside the program.
  if (folder.empty()) return SettingsFilePath(argv0, exe_path, probe);
  return JoinPath(folder, BaseName(SettingsPathRule(argv0, exe_path)));
}

bool PackagedBuild() {
#ifdef VARNEL_PACKAGED
  return true;
#else
  return false;
#endif
}

namespace {
// Set by OverrideSettingsFilePath; empty when the process's own rule applies.
std::string& OverriddenPath() {
  // A function-local static is built on first use, so the override can be set even during static
  // initialization.
  static std::string path;
  return path;
}
}  // namespace

void OverrideSettingsFilePath(const std::string& path) {
  OverriddenPath() = path;
}

namespace {
struct ProcessPath {
  std::string path;
  bool perUser = false;  // in the per-user folder, which may not exist yet
};

// The process's path, resolved once.
const ProcessPath& TheProcessPath() {
  static const ProcessPath resolved = [] {
    std::string argv0;
    {
      std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
      std::getline(cmdline, argv0, '\0');
    }
    std::string exe;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) exe.assign(buf, static_cast<std::size_t>(n));
    const PathProbe probe = ProcessPathProbe();
    ProcessPath r;
    if (PackagedBuild()) {
      r.path = PerUserSettingsFilePath(argv0, exe, probe);
      r.perUser = !PerUserFolder(probe).empty();
    } else {
      r.path = SettingsFilePath(argv0, exe, probe, &r.perUser);
    }
    return r;
  }();
  return resolved;
}
}  // namespace

std::string SettingsFilePath() {
  if (!OverriddenPath().empty()) return OverriddenPath();
  const ProcessPath& resolved = TheProcessPath();
  static const bool made = resolved.perUser && (MakeFolders(FolderOf(resolved.path)), true);
  (void)made;
  return resolved.path;
}

std::string SettingsFilePathToRead() {
  if (!OverriddenPath().empty()) return OverriddenPath();
  return TheProcessPath().path;
}

// --- Library ---------------------------------------------------------------

// The last library read, valid while the cached content of its file is the
// same (ProfileContentVersion): the five pages read one unchanged file.
struct LibraryMemo {
  std::string path;
  std::uint64_t version = 0;
  std::vector<WatermarkSettings> library;
};

LibraryMemo& TheLibraryMemo() {
  // Never deleted, so it stays usable while other statics are being destroyed at exit.
  static LibraryMemo* memo = new LibraryMemo;
  return *memo;
}

std::vector<WatermarkSettings> ReadLibrary(const std::string& path) {
  ProfileGroup group(path);
  LibraryMemo& memo = TheLibraryMemo();
  const std::uint64_t version = ProfileContentVersion(path);  // no second disk check
  // Path and version must both match. The caller gets a copy, so changing the result does not
  // alter the memo.
  if (memo.version == version && memo.path == path) return memo.library;
  std::vector<WatermarkSettings> library;
  library.reserve(kLibraryCapacity);
  for (int i = 1; i <= kLibraryCapacity; ++i) {
    // Per key the same as GetProfileString / GetProfileInt, one section lookup.
    char section[8] = "WM";
    // The longest name, "WM254", takes 5 of the 8 bytes; the view below is built from the end
    // pointer.
    const auto end = std::to_chars(section + 2, section + sizeof section, i).ptr;
    const ProfileSectionReader r(std::string_view(section, static_cast<std::size_t>(end - section)),
                                 path);
    std::string name = r.GetString("MSG");
    if (name.empty()) continue;  // a number not in use: a gap, not the end
    // Gaps close up: with WM1 and WM3 named and WM2 empty, WM3 lands at index 1. An index in the
    // result is therefore not a section number.
    WatermarkSettings& w = library.emplace_back();
    w.MSG = std::move(name);
    ReadValues(r, w);
  }
  memo.path = path;
  memo.version = version;
  memo.library = library;
  return library;
}

void WriteLibrary(const std::string& path, const std::vector<WatermarkSettings>& entries) {
  ProfileGroup group(path);
  const int n = entries.size() < static_cast<std::size_t>(kLibraryCapacity)
                    ? static_cast<int>(entries.size())
                    : kLibraryCapacity;
  for (int i = 1; i <= kLibraryCapacity; ++i) {
    const std::string section = LibrarySection(i);
    if (i > n) {
      // Only MSG is cleared. Old values may stay in the section, but ReadLibrary skips it on the
      // empty name before looking at them.
      WriteProfileString(section, "MSG", "", path);
      continue;
    }
    const WatermarkSettings& w = entries[static_cast<std::size_t>(i - 1)];
    WriteProfileString(section, "MSG", w.MSG, path);
    if (!w.MSG.empty()) WriteWatermarkValues(section, w, path);
  }
}

// --- LAYOUT and TABk --------------------------------------------------------

LayoutSettings ReadLayoutSettings(const std::string& path) {
  const ProfileSectionReader r(kLayoutSection, path);
  LayoutSettings l;
  l.PAGECOUNT = r.GetInt("PAGECOUNT", 0);
  l.SOURCEPAPER = r.GetInt("SOURCEPAPER", 0);
  l.BORDER = r.GetInt("BORDER", 0);
  l.LINE = r.GetInt("LINE", 0);
  l.BINDCHK = r.GetInt("BINDCHK", 0);
  l.BINDSIZE = ReadInt16(r, "BINDSIZE", 0);
  l.BINDDIR = r.GetInt("BINDDIR", 0);
  for (int k = 0; k < 5; ++k) {
    l.WMCHK[static_cast<std::size_t>(k)] = r.GetInt(Numbered("WM", k + 1) + "CHK", 0);
  }
  return l;
}

void WriteLayoutSettings(const std::string& path, const LayoutSettings& l) {
  ProfileGroup group(path);
  WriteInt(kLayoutSection, "PAGECOUNT", l.PAGECOUNT, path);
  WriteInt(kLayoutSection, "SOURCEPAPER", l.SOURCEPAPER, path);
  WriteInt(kLayoutSection, "BORDER", l.BORDER, path);
  WriteInt(kLayoutSection, "LINE", l.LINE, path);
  WriteInt(kLayoutSection, "BINDCHK", l.BINDCHK, path);
  WriteInt(kLayoutSection, "BINDSIZE", l.BINDSIZE, path);
  WriteInt(kLayoutSection, "BINDDIR", l.BINDDIR, path);
  for (int k = 0; k < 5; ++k) {
    WriteInt(kLayoutSection, Numbered("WM", k + 1) + "CHK", l.WMCHK[static_cast<std::size_t>(k)],
             path);
  }
}

int ReadTabOnlyPageCheck(const std::string& path, int tab) {
  return GetProfileInt(TabSection(tab), "ONLYPAGECHECK", 0, path);
}

TabSettings ReadTabSettings(const std::string& path, int tab) {
  const ProfileSectionReader r(TabSection(tab), path);
  TabSettings t;
  t.ONLYPAGECHECK = r.GetInt("ONLYPAGECHECK", 0);
  t.LIST = r.GetInt("LIST", 0);
  // With LIST 0 the entry keeps its default values, size 100 and shade 30, not the zeros of
  // NoneEntry.
  if (t.LIST != 0) ReadValues(r, t.entry);
  return t;
}

void WriteTabSettings(const std::string& path, int tab, const TabSettings& t) {
  ProfileGroup group(path);
  const std::string section = TabSection(tab);
  WriteInt(section, "ONLYPAGECHECK", t.ONLYPAGECHECK, path);
  // Returning here leaves the LIST, MSG and values already in the section as they were.
  if (t.LIST < 0) return;
  WriteInt(section, "LIST", t.LIST, path);
  WriteProfileString(section, "MSG", t.entry.MSG, path);
  WriteWatermarkValues(section, t.entry, path);
}

std::string ReadRememberedPrinter(const std::string& path) {
  return GetProfileStringUtf8("PRINTER", "NAME", path);
}

void WriteRememberedPrinter(const std::string& path, const std::string& queue) {
  ProfileGroup group(path);
  WriteProfileStringUtf8("PRINTER", "NAME", queue, path);
  // A name the file cannot give back as it is would select another printer
  // (or none) at the next start: none is kept instead.
  if (ReadRememberedPrinter(path) != queue) WriteProfileStringUtf8("PRINTER", "NAME", "", path);
}

}  // namespace settings
