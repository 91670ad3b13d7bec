// SettingsFilePath: the documented rule, then the two decisions for Linux.
#include <string>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "settings/settings_test_util.h"

namespace {

using settings::PathProbe;
using settings::SettingsFilePath;
using settings::SettingsPathRule;

// The exe column matters only when argv0 names no program, as with an empty string or a bare pair
// of quotes; otherwise the result comes from argv0 alone.
struct RuleRow {
  const char* argv0;
  const char* exe;
  const char* expected;
};

// Quotes are taken out wherever they stand, then three bytes are cut from the end without looking
// for a dot. So "varnel.exe" becomes "varnel." plus "ini", while "varnel" becomes "var" plus
// "ini". A path shorter than three bytes, such as "ab", leaves nothing before "ini".
TEST(SettingsPathRule, DropsTheLastThreeCharactersAndAppendsIni) {
  const RuleRow rows[] = {
      {"C:\\Tools\\varnel.exe", "", "C:\\Tools\\varnel.ini"},
      {"\"C:\\Program Files\\Halvey\\varnel.exe\"", "", "C:\\Program Files\\Halvey\\varnel.ini"},
      {"C:\\\"Program Files\"\\varnel.exe", "", "C:\\Program Files\\varnel.ini"},
      {"C:\\Tools\\VARNEL.EXE", "", "C:\\Tools\\VARNEL.ini"},
      {"C:\\Tools\\varnel", "", "C:\\Tools\\varini"},  // no extension: the name itself loses 3
      {"varnel.exe", "", "varnel.ini"},
      {"varnel", "", "varini"},
      {"/opt/halvey/varnel", "", "/opt/halvey/varini"},
      {"./varnel", "", "./varini"},
      {"/opt/halvey/varnel.sh", "", "/opt/halvey/varnelini"},    // a two-letter extension
      {"/opt/v.x/prog.longext", "", "/opt/v.x/prog.longini"},    // no look for an extension
      {"", "/usr/lib/varnel/varnel", "/usr/lib/varnel/varini"},  // empty command line
      {"\"\"", "/usr/lib/varnel/varnel", "/usr/lib/varnel/varini"},
      {"ab", "", "ini"},
      {"", "", "ini"},
      {"\xC7\xD1\xB1\xDB.exe", "", "\xC7\xD1\xB1\xDB.ini"},  // bytes, not characters
  };
  for (const RuleRow& r : rows) {
    EXPECT_EQ(SettingsPathRule(r.argv0, r.exe), r.expected) << "argv0: " << r.argv0;
  }
}

// A probe over a made-up file system: the files that exist and the folders
// the user may write.
PathProbe FakeProbe(std::vector<std::string> files, std::vector<std::string> writable,
                    std::string xdg = "", std::string home = "/home/ana") {
  // The lists and strings are captured by value below, because the returned probe is used after
  // this function's parameters are gone.
  PathProbe p;
  p.cwd = "/home/ana/work";
  // An unset variable and an empty one look the same here: both give an empty string. Each return
  // must yield std::string, since the lambda's return type is deduced from all of them.
  p.getenv = [xdg, home](const char* name) {
    if (std::string(name) == "XDG_CONFIG_HOME") return xdg;
    if (std::string(name) == "HOME") return home;
    return std::string();
  };
  // Paths are compared as whole strings, with no normalising, so a lookup succeeds only if the
  // path is spelled exactly as in the list. A listed file doesn't make its folder writable; that
  // is a separate list.
  p.file_exists = [files](const std::string& f) {
    return std::find(files.begin(), files.end(), f) != files.end();
  };
  p.folder_writable = [writable](const std::string& d) {
    return std::find(writable.begin(), writable.end(), d) != writable.end();
  };
  return p;
}

// The fallback column is the expected value of the out-parameter: true only when the path moved to
// the per-user folder.
struct PathRow {
  const char* what;
  const char* argv0;
  const char* exe;
  PathProbe probe;
  const char* expected;
  bool fallback;
};

// The rule's path stands if that file exists or its folder is writable. Otherwise an absolute
// XDG_CONFIG_HOME is tried, then HOME with .config, and with neither the rule's path is returned
// after all. For /usr/bin/varnel the rule gives /usr/bin/varini; with nothing writable and
// XDG_CONFIG_HOME at /home/ana/.cfg the result is /home/ana/.cfg/varnel/varini.
TEST(SettingsFilePath, BareNamesRelativePathsAndThePerUserFallback) {
  const std::string exe = "/opt/halvey/varnel";
  const PathRow rows[] = {
      {"absolute, folder writable", "/opt/halvey/varnel", "/opt/halvey/varnel",
       FakeProbe({}, {"/opt/halvey"}), "/opt/halvey/varini", false},
      {"bare name: the executable's folder", "varnel", "/opt/halvey/varnel",
       FakeProbe({}, {"/opt/halvey"}), "/opt/halvey/varini", false},
      {"relative: against the start folder", "./varnel", "/home/ana/work/varnel",
       FakeProbe({}, {"/home/ana/work"}), "/home/ana/work/varini", false},
      {"relative with folders", "build/bin/varnel", "/home/ana/work/build/bin/varnel",
       FakeProbe({}, {"/home/ana/work/build/bin"}), "/home/ana/work/build/bin/varini", false},
      {"empty command line", "", "/opt/halvey/varnel", FakeProbe({}, {"/opt/halvey"}),
       "/opt/halvey/varini", false},
      {"a Windows path is a bare name here", "C:\\Tools\\varnel.exe", "/opt/halvey/varnel",
       FakeProbe({}, {"/opt/halvey"}), "/opt/halvey/C:\\Tools\\varnel.ini", false},
      {"system-wide install, no file: XDG_CONFIG_HOME", "/usr/bin/varnel", "/usr/bin/varnel",
       FakeProbe({}, {}, "/home/ana/.cfg"), "/home/ana/.cfg/varnel/varini", true},
      {"system-wide install, no XDG: ~/.config", "varnel", "/usr/bin/varnel", FakeProbe({}, {}),
       "/home/ana/.config/varnel/varini", true},
      {"a relative XDG_CONFIG_HOME is ignored", "/usr/bin/varnel", "/usr/bin/varnel",
       FakeProbe({}, {}, "cfg"), "/home/ana/.config/varnel/varini", true},
      {"the file exists: it is used even if its folder is read-only", "/usr/bin/varnel",
       "/usr/bin/varnel", FakeProbe({"/usr/bin/varini"}, {}), "/usr/bin/varini", false},
      {"no home at all: the rule's path", "/usr/bin/varnel", "/usr/bin/varnel",
       FakeProbe({}, {}, "", ""), "/usr/bin/varini", false},
      {"the fallback keeps the rule's file name", "/usr/bin/varnel.exe", "/usr/bin/varnel.exe",
       FakeProbe({}, {}), "/home/ana/.config/varnel/varnel.ini", true},
  };
  for (const PathRow& r : rows) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten fails
    // the row.
    bool fallback = !r.fallback;
    EXPECT_EQ(SettingsFilePath(r.argv0, r.exe, r.probe, &fallback), r.expected) << r.what;
    EXPECT_EQ(fallback, r.fallback) << r.what;
  }
  (void)exe;
}

// The packaged build: the per-user folder even where the program's folder may be
// written or already holds a file, so that root never writes into /usr/bin.
TEST(PerUserSettingsFilePath, AlwaysThePerUserFolderNeverBesideTheProgram) {
  struct Row {
    const char* what;
    const char* argv0;
    PathProbe probe;
    const char* expected;
  };
  // The first two rows would stay in /usr/bin under SettingsFilePath, which accepts a writable
  // folder or an existing file. Only the last row, with neither variable set, ends beside the
  // program.
  const Row rows[] = {
      {"writable program folder (root)", "/usr/bin/varnel", FakeProbe({}, {"/usr/bin"}),
       "/home/ana/.config/varnel/varini"},
      {"a file beside the program is not read", "/usr/bin/varnel",
       FakeProbe({"/usr/bin/varini"}, {"/usr/bin"}), "/home/ana/.config/varnel/varini"},
      {"absolute XDG_CONFIG_HOME", "varnel", FakeProbe({}, {}, "/home/ana/.cfg"),
       "/home/ana/.cfg/varnel/varini"},
      {"relative XDG_CONFIG_HOME ignored", "varnel", FakeProbe({}, {}, "cfg"),
       "/home/ana/.config/varnel/varini"},
      {"the rule's file name", "/usr/bin/varnel.exe", FakeProbe({}, {}),
       "/home/ana/.config/varnel/varnel.ini"},
      {"no home at all: the rule's path", "/usr/bin/varnel", FakeProbe({}, {}, "", ""),
       "/usr/bin/varini"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(settings::PerUserSettingsFilePath(r.argv0, "/usr/bin/varnel", r.probe), r.expected)
        << r.what;
  }
}

// Only "." counts as writable, and HOME is still set, so a lookup under any other folder name
// would send the path to /home/ana/.config instead.
TEST(SettingsFilePath, WithoutCwdARelativePathStaysRelative) {
  PathProbe p = FakeProbe({}, {"."});
  p.cwd.clear();
  EXPECT_EQ(SettingsFilePath("./varnel", "", p), "./varini");
  EXPECT_EQ(SettingsFilePath("varnel", "", p), "varini");
}

TEST(SettingsFilePath, OnTheRealFileSystem) {
  settings_test::TempDir dir;
  // With an empty folder path, File("varnel") would give "/varnel" and the test would work in the
  // root folder.
  ASSERT_FALSE(dir.path().empty());
  const PathProbe real = settings::ProcessPathProbe();
  EXPECT_FALSE(real.cwd.empty());
  // The program file itself is never created: the path is worked out from the name and from the
  // folder being writable.
  const std::string prog = dir.File("varnel");
  EXPECT_EQ(SettingsFilePath(prog, prog, real), dir.File("varini"));
  EXPECT_TRUE(real.folder_writable(dir.path()));
  // An empty file is enough, since the probe asks for existence and not for content.
  settings_test::WriteBytes(dir.File("varini"), "");
  EXPECT_TRUE(real.file_exists(dir.File("varini")));
  EXPECT_FALSE(real.file_exists(dir.File("nothing")));
}

TEST(SettingsFilePath, OfThisProcessIsResolvedOnceAndFollowsTheRule) {
  const std::string first = SettingsFilePath();
  EXPECT_EQ(SettingsFilePath(), first);
  // Must stop here on an empty string: front() would be undefined and size() - 3 would wrap
  // around.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), '/');
  EXPECT_EQ(first.substr(first.size() - 3), "ini");

  settings::OverrideSettingsFilePath("/tmp/elsewhere/test.ini");  // the test seam
  EXPECT_EQ(SettingsFilePath(), "/tmp/elsewhere/test.ini");
  // An empty override brings back the path found first. Without this step later calls in the same
  // process would keep the test path.
  settings::OverrideSettingsFilePath("");
  EXPECT_EQ(SettingsFilePath(), first);
}

}  // namespace
