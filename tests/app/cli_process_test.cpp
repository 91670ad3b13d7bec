// The program's options as a user meets them: exit statuses and messages with
// no display at all, and the manual page that agrees with --help.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "cli_process.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace {

using apptest::RunWithoutDisplay;
using apptest::VarnelProgram;

// A scratch folder that another user may enter.
class Scratch {
 public:
  Scratch() { chmod(m_dir.path().c_str(), 0755); }
  std::string File(const std::string& name, const std::string& content, mode_t mode) {
    const std::string path = m_dir.File(name);
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
    return path;
  }
  // A copy of `program` that the other user may run: the build folder itself
  // may lie in a folder only we may enter.
  std::string Program(const std::string& program) {
    const std::string copy = m_dir.File("varnel");
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    return copy;
  }
  const std::string& dir() const { return m_dir.path(); }

 private:
  testsupport::TempDir m_dir{"varnel-cli"};
};

struct Case {
  std::vector<std::string> args;
  int status;
  std::string out;      // all of standard output
  std::string errPart;  // a part of standard error; "" for none at all
};

TEST(ProgramWithoutDisplay, ExitStatusesAndMessages) {
  Scratch scratch;
  // Mode 000: unreadable for the unprivileged user the case runs as (or for
  // ourselves when we are not root).
  const std::string locked = scratch.File("locked.ini", "[LAYOUT]\r\n", 0);
  const std::string missing = scratch.dir() + "/missing.ini";
  const std::string usage = "Usage: varnel ";
  const std::string program = scratch.Program(VarnelProgram());
  // Nothing ever writes to it: an open that waits for a writer never returns.
  const std::string fifo = scratch.dir() + "/fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // One byte over what the settings store reads (sparse: no disk taken).
  const std::string huge = scratch.File("huge.ini", "[LAYOUT]\r\n", 0644);
  ASSERT_EQ(truncate(huge.c_str(), (off_t{256} << 20) + 1), 0);
  const std::vector<Case> cases = {
      {{"--help"}, 0, app::HelpText(), ""},
      {{"-h"}, 0, app::HelpText(), ""},
      {{"--version"}, 0, "varnel 1.12\n", ""},
      {{"--list-printers", "--settings", missing},
       2,
       "",
       "varnel: '--settings' goes with '--set' or '--release'\n" + usage},
      {{"--bogus"}, 2, "", "varnel: unknown option '--bogus'\n" + usage},
      {{"--set", "--printer"}, 2, "", "varnel: option '--printer' needs an argument\n" + usage},
      {{"--set", "--release"}, 2, "", usage},
      {{"--dry-run"}, 2, "", usage},
      {{"--set", "--dry-run", "--printer", "p", "--settings", missing},
       2,
       "",
       "varnel: cannot read the settings file '" + missing + "': No such file or directory\n"},
      {{"--set", "--dry-run", "--printer", "p", "--settings", locked},
       2,
       "",
       "varnel: cannot read the settings file '" + locked + "': Permission denied\n"},
      {{"--release", "--dry-run", "--printer", "p", "--settings", scratch.dir()},
       2,
       "",
       "': Is a directory\n"},
      // What the store would refuse is refused here, before anything is sent.
      {{"--set", "--printer", "p", "--server", "127.0.0.1:1", "--settings", fifo},
       2,
       "",
       "varnel: cannot read the settings file '" + fifo + "': not a regular file\n"},
      {{"--set", "--dry-run", "--printer", "p", "--settings", "/dev/zero"},
       2,
       "",
       "'/dev/zero': not a regular file\n"},
      {{"--set", "--printer", "p", "--server", "127.0.0.1:1", "--settings", huge},
       2,
       "",
       "'" + huge + "': larger than 256 MiB, more than a settings file may hold\n"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    apptest::ProgramOptions options;
    options.unprivileged = true;
    options.timeout = std::chrono::seconds(20);  // a blocked open ends here
    const apptest::ProgramResult r = RunWithoutDisplay(program, c.args, options);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.errPart.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
  }
}

// A run of the command line only reads: a dry run of the program's own file,
// which lies in the per-user folder since the program's folder may not be
// written, creates neither that folder nor anything else in the home folder.
TEST(ProgramWithoutDisplay, ADryRunCreatesNoFileOrFolder) {
  Scratch scratch;
  const std::string program = scratch.Program(VarnelProgram());
  for (const char* sub : {"home", "config"}) {
    const std::string dir = scratch.dir() + "/" + sub;
    ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
    chmod(dir.c_str(), 0777);  // the unprivileged user may create in it
  }
  chmod(scratch.dir().c_str(), 0555);  // the program's folder: not ours to write
  struct Writable {
    const std::string& dir;
    ~Writable() { chmod(dir.c_str(), 0755); }  // so that the scratch folder can go
  } restore{scratch.dir()};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME",
       {{"HOME", scratch.dir() + "/home"}, {"XDG_CONFIG_HOME", scratch.dir() + "/config"}}},
      {"HOME alone", {{"HOME", scratch.dir() + "/home"}, {"XDG_CONFIG_HOME", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::ProgramOptions options;
    options.unprivileged = true;
    options.env = c.env;
    const apptest::ProgramResult r =
        RunWithoutDisplay(program, {"--set", "--dry-run", "--printer", "p"}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 2), "p\n") << r.out;
    for (const char* sub : {"home", "config"}) {
      const std::string dir = scratch.dir() + "/" + sub;
      EXPECT_TRUE(std::filesystem::is_empty(dir)) << dir << " is no longer empty";
    }
  }
}

// An X display number that no server on this machine holds (no lock file, no
// socket), so that connecting to it fails as it does on a machine without X.
std::string UnusedXDisplay() {
  for (int n = 99; n < 1099; ++n) {
    const std::string number = std::to_string(n);
    if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0 &&
        access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0)
      return ":" + number;
  }
  return "";
}

// The window with no display, or with one that cannot be opened: one line on
// standard error and status 2, never the toolkit's abort.
TEST(ProgramWithoutDisplay, TheWindowSaysItNeedsAGraphicalSession) {
  const std::string unused = UnusedXDisplay();
  ASSERT_FALSE(unused.empty());
  const std::string varnelTail = "; --set, --release and --list-printers work without one\n";
  struct WindowCase {
    std::string program;
    std::vector<std::pair<std::string, std::string>> env;
    std::string err;
  };
  const std::vector<WindowCase> cases = {
      {VarnelProgram(),
       {},
       "varnel: the window needs a graphical session, and no display is set (DISPLAY, "
       "WAYLAND_DISPLAY)" +
           varnelTail},
      {VarnelProgram(),
       {{"DISPLAY", unused}},
       "varnel: the window needs a graphical session, and the display '" + unused +
           "' cannot be opened" + varnelTail},
      {QUORBIT_PROGRAM,
       {},
       "quorbit: the window needs a graphical session, and no display is set (DISPLAY, "
       "WAYLAND_DISPLAY)\n"},
      {QUORBIT_PROGRAM,
       {{"DISPLAY", unused}},
       "quorbit: the window needs a graphical session, and the display '" + unused +
           "' cannot be opened\n"},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.program + (c.env.empty() ? "" : " DISPLAY=" + unused));
    apptest::ProgramOptions options;
    options.env = c.env;
    options.timeout = std::chrono::seconds(20);
    const apptest::ProgramResult r = RunWithoutDisplay(c.program, {}, options);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// One-letter options ("-h"), and the long option each is written beside in
// an entry ("-h, --help").
std::set<std::string> ShortOptions(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"((?:^|[ \[|(])(-[A-Za-z])(?=[ ,|\]\n"]))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[1].str());
  return options;
}
std::map<std::string, std::string> AliasOf(const std::string& help) {
  std::map<std::string, std::string> aliases;
  static const std::regex pair(R"((-[A-Za-z]), (--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), pair); it != std::sregex_iterator();
       ++it)
    aliases[(*it)[2].str()] = (*it)[1].str();
  return aliases;
}

// The manual page writes a dash as "\-"; once unescaped, it names exactly the
// options that --help names, long and short, and every option of --help has
// its own entry, which begins with its one-letter alias where it has one.
TEST(ManualPage, NamesTheOptionsOfHelp) {
  std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/packaging/varnel.1");
  ASSERT_TRUE(in) << "packaging/varnel.1";
  std::stringstream all;
  all << in.rdbuf();
  const std::string page = std::regex_replace(all.str(), std::regex(R"(\\-)"), "-");
  const std::set<std::string> help = LongOptions(app::HelpText());
  EXPECT_EQ(LongOptions(page), help);
  EXPECT_EQ(ShortOptions(page), ShortOptions(app::HelpText()));
  const std::map<std::string, std::string> aliases = AliasOf(app::HelpText());
  for (const std::string& option : help) {
    const auto alias = aliases.find(option);
    const std::string head = alias == aliases.end() ? option : alias->second + " \", \" " + option;
    const std::regex entry("\n\\.(B|BI|BR) " + head + "( |\n)");
    EXPECT_TRUE(std::regex_search(page, entry)) << head << " has no entry of its own";
  }
  EXPECT_NE(page.find(".TH VARNEL 1"), std::string::npos);
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/" + relative);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The paths of FILES' entries (".TP" then ".I \%PATH"), in order.
std::vector<std::string> FilesEntries(const std::string& page) {
  const std::size_t from = page.find("\n.SH FILES\n");
  const std::size_t to = page.find("\n.SH ", from + 1);
  const std::string files = page.substr(from, to - from);
  std::vector<std::string> paths;
  static const std::regex entry(R"(\n\.TP\n\.I \\%(\S+)\n)");
  for (auto it = std::sregex_iterator(files.begin(), files.end(), entry);
       it != std::sregex_iterator(); ++it)
    paths.push_back((*it)[1].str());
  return paths;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  if (const std::size_t at = text.find(what); at != std::string::npos)
    text.replace(at, what.size(), with);
  return text;
}

// FILES gives the places that the program's own path rule chooses: the
// packaged build's per-user file with and without XDG_CONFIG_HOME, and the
// file beside a build run from its folder.
TEST(ManualPage, FilesNamesThePlacesThePathRuleGives) {
  const std::string page = ReadSource("packaging/varnel.1");
  const std::vector<std::string> entries = FilesEntries(page);
  ASSERT_EQ(entries.size(), 3u) << page;
  const std::string& xdgPlace = entries[0];
  const std::string& homePlace = entries[1];
  const std::string& besidePlace = entries[2];
  ASSERT_EQ(xdgPlace.rfind("$XDG_CONFIG_HOME/", 0), 0u) << xdgPlace;
  ASSERT_EQ(homePlace.rfind("~/", 0), 0u) << homePlace;
  std::smatch example;
  ASSERT_TRUE(std::regex_search(page, example, std::regex(R"(here for\n\.IR \\%(\S+) \.)")));
  const std::string besideProgram = example[1].str();

  std::map<std::string, std::string> env;
  bool writable = false;
  settings::PathProbe probe;
  probe.cwd = "/work/src";
  probe.getenv = [&](const char* name) { return env.count(name) ? env[name] : std::string(); };
  probe.file_exists = [](const std::string&) { return false; };
  probe.folder_writable = [&](const std::string&) { return writable; };
  const std::string installed = "/usr/bin/varnel";

  env = {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/home/u/cfg"}};
  EXPECT_EQ(settings::PerUserSettingsFilePath(installed, installed, probe),
            Replaced(xdgPlace, "$XDG_CONFIG_HOME", "/home/u/cfg"));
  // A build in a folder it may not write falls back to the same place.
  EXPECT_EQ(settings::SettingsFilePath(installed, installed, probe),
            Replaced(xdgPlace, "$XDG_CONFIG_HOME", "/home/u/cfg"));
  for (const std::string xdg : {"", "relative/cfg"}) {
    SCOPED_TRACE("XDG_CONFIG_HOME=" + xdg);
    env = {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", xdg}};
    EXPECT_EQ(settings::PerUserSettingsFilePath(installed, installed, probe),
              Replaced(homePlace, "~", "/home/u"));
  }

  writable = true;
  env = {{"HOME", "/home/u"}};
  const std::string program = "/work/src/" + besideProgram;
  EXPECT_EQ(settings::SettingsFilePath(program, program, probe), "/work/src/" + besidePlace);
  EXPECT_EQ(settings::SettingsFilePath(besideProgram, program, probe), "/work/src/" + besidePlace);
}

// Both pages render without a warning of man or groff, as lintian checks them.
TEST(ManualPage, BothPagesRenderWithoutWarnings) {
  for (const std::string page : {"varnel.1", "quorbit.1"}) {
    SCOPED_TRACE(page);
    const std::string command = "MANWIDTH=80 man --warnings -l '" + std::string(VARNEL_SOURCE_DIR) +
                                "/packaging/" + page + "' 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char buf[512];
    while (const std::size_t n = fread(buf, 1, sizeof buf, pipe)) warnings.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "man (deps/debian-test-packages.txt: man-db, groff-base)";
    EXPECT_EQ(warnings, "");
  }
}

}  // namespace
