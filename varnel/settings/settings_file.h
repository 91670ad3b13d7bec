#pragma once
// The settings file: its path, and the readers and writers of its
// sections LAYOUT, WM1 ... WM254 (the watermark library) and TAB1 ... TAB5.
// Every function here goes through the profile store (profile_store.h), one
// key per call, in the documented key order, inside one ProfileGroup.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_records.h"

namespace settings {

inline constexpr int kLibraryCapacity = 254;  // sections WM1 ... WM254
inline constexpr int kTabCount = 5;           // sections TAB1 ... TAB5
inline constexpr char kLayoutSection[] = "LAYOUT";

// "WM<i>" and "TAB<k>".
std::string LibrarySection(int i);
std::string TabSection(int tab);

// ---------------------------------------------------------------------------
// Path.

// The documented rule and nothing else: argv0 with its double quotes removed, or
// `exe_path` when that leaves it empty; the last three characters (bytes)
// dropped; "ini" appended. No look for an extension:
//   "C:\Tools\varnel.exe" -> "C:\Tools\varnel.ini", "/opt/x/varnel" -> "/opt/x/varini".
std::string SettingsPathRule(std::string_view argv0, std::string_view exe_path);

// What the platform decisions need to know about the process and the disk.
struct PathProbe {
  std::string cwd;  // current folder at start; "" leaves a relative path relative
  std::function<std::string(const char* name)> getenv;  // "" when unset
  std::function<bool(const std::string& path)> file_exists;
  std::function<bool(const std::string& folder)> folder_writable;
};

// The probe of the running process: getcwd, getenv, access(F_OK), access(W_OK|X_OK).
PathProbe ProcessPathProbe();

// SettingsPathRule plus the two decisions for Linux ('/' is the only folder
// separator here):
// 1. A bare name (no '/') is looked up in the folder of `exe_path` (the
//    running executable); a relative path is made absolute against probe.cwd.
// 2. When that file does not exist and its folder may not be written, the same
//    file name in $XDG_CONFIG_HOME/varnel (when set and absolute), else in
//    $HOME/.config/varnel, is used instead (a system-wide install).
// `used_fallback` (may be null) tells whether 2 applied.
std::string SettingsFilePath(std::string_view argv0, std::string_view exe_path,
                             const PathProbe& probe, bool* used_fallback = nullptr);

// The packaged build's place: the rule's file name, always in
// $XDG_CONFIG_HOME/varnel (when set and absolute), else in $HOME/.config/varnel;
// a file beside the program is never looked at. Without either variable the
// rule's path of SettingsFilePath above is kept.
std::string PerUserSettingsFilePath(std::string_view argv0, std::string_view exe_path,
                                    const PathProbe& probe);

// Whether this build keeps its settings in the per-user folder always (the
// packaged build, CMake option VARNEL_PACKAGED) instead of beside the program.
bool PackagedBuild();

// The path of this process, resolved once at the first call (argv[0] from
// /proc/self/cmdline, the executable from /proc/self/exe, ProcessPathProbe);
// every later call returns the same string. PerUserSettingsFilePath in a
// packaged build, else SettingsFilePath; whenever the per-user folder is
// chosen it is created (mode 0700) if missing.
std::string SettingsFilePath();
// The same path, without creating the per-user folder: for a run that only
// reads the file (the command line).
std::string SettingsFilePathToRead();

// Makes every later SettingsFilePath() return `path` (tests give each case a
// file of its own); an empty path restores the process's own rule.
void OverrideSettingsFilePath(const std::string& path);

// ---------------------------------------------------------------------------
// Library: sections WM1 ... WM254.

// For i = 1 ... 254: MSG of WMi (at most 249 bytes); when not empty, an entry
// of that name with its seven values (defaults 0, but FNTSZ 100 and FNTSHD 30;
// each narrowed to 16 bits). Entries in library order: an empty MSG is a gap.
std::vector<WatermarkSettings> ReadLibrary(const std::string& path);

// For i = 1 ... n: WMi MSG = name i and, when the name is not empty, the seven
// values as "%d" in key order; then MSG="" in WM(n+1) ... WM254. Entries past
// the 254th are not written.
void WriteLibrary(const std::string& path, const std::vector<WatermarkSettings>& entries);

// The seven values of `w` into `section`, as "%d" in key order (ANGLE,
// XRELPOS, YRELPOS, FONT, FNTSZ, FNTSHD, OUTLINE); MSG is not written.
void WriteWatermarkValues(std::string_view section, const WatermarkSettings& w,
                          const std::string& path);

// ---------------------------------------------------------------------------
// LAYOUT and TABk.

// All twelve LAYOUT keys, each with default 0.
LayoutSettings ReadLayoutSettings(const std::string& path);
// The twelve LAYOUT keys in table order, as "%d".
void WriteLayoutSettings(const std::string& path, const LayoutSettings& layout);

// TABk ONLYPAGECHECK (default 0); what each page reads when it is constructed.
int ReadTabOnlyPageCheck(const std::string& path, int tab);
// TABk ONLYPAGECHECK and LIST (default 0) and, when LIST is not 0, the seven
// values (library defaults) into `entry`; entry.MSG is not read (left empty).
TabSettings ReadTabSettings(const std::string& path, int tab);
// TABk ONLYPAGECHECK; then, when LIST is not negative, LIST, MSG = entry.MSG
// and the seven values of `entry`, as "%d".
void WriteTabSettings(const std::string& path, int tab, const TabSettings& settings);

// ---------------------------------------------------------------------------
// PRINTER: the printer chosen last, the spooler's own queue name in UTF-8, in
// a section that nothing else reads; empty when none was kept. A file without
// a mark holds the UTF-8 bytes, a Unicode file the name's characters
// (GetProfileStringUtf8). A name that would not read back as written (one
// that is not UTF-8 in a Unicode file, holds a line end, or has blanks or
// quotes around it) is not kept: NAME is emptied.
std::string ReadRememberedPrinter(const std::string& path);
void WriteRememberedPrinter(const std::string& path, const std::string& queue);

}  // namespace settings
