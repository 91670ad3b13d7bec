// The program's options as a user meets them: exit statuses and messages with
// no display at all, and the manual page that agrees with --help.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "cli_process.h"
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
      {{"--version"}, 0, "varnel 1.12\n", ""},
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

std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// The manual page writes a dash as "\-"; once unescaped, it names exactly the
// options that --help names, and every option of --help has its own entry.
TEST(ManualPage, NamesTheOptionsOfHelp) {
  std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/packaging/varnel.1");
  ASSERT_TRUE(in) << "packaging/varnel.1";
  std::stringstream all;
  all << in.rdbuf();
  const std::string page = std::regex_replace(all.str(), std::regex(R"(\\-)"), "-");
  const std::set<std::string> help = LongOptions(app::HelpText());
  EXPECT_EQ(LongOptions(page), help);
  for (const std::string& option : help) {
    EXPECT_TRUE(page.find("\n.B " + option) != std::string::npos ||
                page.find("\n.BI " + option) != std::string::npos ||
                page.find("\n.BR " + option) != std::string::npos)
        << option << " has no entry of its own";
  }
  EXPECT_NE(page.find(".TH VARNEL 1"), std::string::npos);
}

}  // namespace
