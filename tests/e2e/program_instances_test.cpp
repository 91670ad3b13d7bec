// Starts and ends of the built program on a virtual X server with a real
// window manager: one window per settings file, and signals that end the
// program as Exit does after cancelling an open dialog as Escape does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPoint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "private_cups.h"
#include "program_windows.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "template_points.h"
#include "x_session.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kUseWatermark1 = 1049;  // the layout page's check "WM1"

class ProgramInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/varnel-e2e-instances-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    for (const char* sub : {"app", "other", "home", "x", "run", "tmp"})
      fs::create_directories(scratch_ + "/" + sub);
    chmod((scratch_ + "/run").c_str(), 0700);
    runtime_ = scratch_ + "/run";
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();
    for (const char* folder : {"app", "other"}) {
      std::error_code ec;
      fs::copy_file(VARNEL_PROGRAM, scratch_ + "/" + folder + "/varnel",
                    fs::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << ec.message();
    }
  }

  void TearDown() override {
    for (ChildProcess* p : {&first_, &second_, &other_, &third_}) p->Stop();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }

  EnvChanges Env() const {
    EnvChanges e = x_.ClientEnv();
    e["HOME"] = home_.empty() ? scratch_ + "/home" : home_;
    e["XDG_RUNTIME_DIR"] = runtime_;  // by default the locks of this test alone
    e["XDG_CACHE_HOME"] = std::nullopt;
    e["TMPDIR"] = scratch_ + "/tmp";
    // Nobody there, unless a test runs a scheduler of its own.
    e["CUPS_SERVER"] =
        cups_server_.empty() ? "127.0.0.1:" + std::to_string(fixture::FreePort()) : cups_server_;
    e["QT_QPA_PLATFORM"] = "xcb";
    if (session_manager_.empty())
      e["SESSION_MANAGER"] = std::nullopt;
    else
      e["SESSION_MANAGER"] = session_manager_;
    return e;
  }
  std::string Program(const std::string& folder) const {
    return scratch_ + "/" + folder + "/varnel";
  }
  std::string Settings(const std::string& folder) const {
    return scratch_ + "/" + folder + "/varini";
  }

  // Starts the program from `folder`; its main window, shown and focused.
  unsigned long Start(ChildProcess& p, const std::string& folder, const std::string& log) {
    EXPECT_TRUE(p.Start({Program(folder)}, Env(), scratch_ + "/" + log, scratch_ + "/" + folder));
    const unsigned long window = x_.WaitForWindow(p.pid(), kMainTitle, 30s);
    EXPECT_NE(window, 0u) << ReadFile(scratch_ + "/" + log);
    if (window) {
      EXPECT_TRUE(x_.WaitForFocus(window, 10s));
    }
    return window;
  }

  // A window of `p` other than `main`, once one shows.
  unsigned long WaitForOtherWindow(ChildProcess& p, unsigned long main) {
    for (const auto until = Clock::now() + 15s; Clock::now() < until;) {
      for (unsigned long w : x_.Windows(p.pid())) {
        if (w != main) return w;
      }
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

  bool BecomesActive(unsigned long window, milliseconds timeout) const {
    for (const auto until = Clock::now() + timeout; Clock::now() < until;) {
      if (x_.ActiveWindow() == window) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  XSession x_;
  ChildProcess first_, second_, other_, third_;
  std::string scratch_;
  std::string session_manager_;         // SESSION_MANAGER for the program; "" for none
  std::string cups_server_;             // CUPS_SERVER for the program; "" for a port nobody holds
  std::optional<std::string> runtime_;  // XDG_RUNTIME_DIR; nothing: unset
  std::string home_;                    // HOME; "": scratch_/home
};

// The lock files in `folder`.
std::vector<std::string> LockFiles(const std::string& folder) {
  std::vector<std::string> locks;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".lock") locks.push_back(entry.path());
  }
  return locks;
}

std::string FirstLine(const std::string& path) {
  const std::string text = ReadFile(path);
  return text.substr(0, text.find('\n'));
}

// The lock file in `folder` that names `pid` as its holder; "" when none.
std::string LockOf(const std::string& folder, pid_t pid) {
  for (const std::string& lock : LockFiles(folder)) {
    if (FirstLine(lock) == std::to_string(pid)) return lock;
  }
  return {};
}

// A second start on the same settings file (here reached through a link)
// brings the running window back from the task bar and ends at once with 0; another file gets its
// own window; the command line runs beside the window and is never handed to it.
TEST_F(ProgramInstances, ASecondStartOnTheSameFileBringsTheRunningWindowToTheFront) {
  const unsigned long main = Start(first_, "app", "first.log");
  ASSERT_NE(main, 0u);
  ASSERT_EQ(x_.Xdo({"windowminimize", "--sync", std::to_string(main)}), 0);
  bool left = false;
  for (const auto until = Clock::now() + 5s; !left && Clock::now() < until;) {
    left = x_.ActiveWindow() != main;
    if (!left) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(left) << "the window is still active once minimised";

  // Through a link to the folder: another path, the same file.
  fs::create_directory_symlink(scratch_ + "/app", scratch_ + "/link");
  ASSERT_TRUE(
      second_.Start({Program("link")}, Env(), scratch_ + "/second.log", scratch_ + "/link"));
  const std::optional<int> status = second_.WaitExit(15s);
  ASSERT_TRUE(status.has_value()) << "the second start still runs";
  EXPECT_EQ(DescribeStatus(*status), "exit code 0") << ReadFile(scratch_ + "/second.log");
  EXPECT_TRUE(BecomesActive(main, 10s)) << "the running window did not come to the front";
  EXPECT_EQ(x_.Windows(first_.pid(), kMainTitle).size(), 1u);

  std::string out;
  EXPECT_EQ(RunBounded({Program("app"), "--release", "--dry-run", "--printer", "q"}, Env(), &out),
            0)
      << out;
  EXPECT_NE(out.find("q\n  \\x1b+7;0;0;0;0*\\x1b+8;0;0*\\x1b+3;3K\n"), std::string::npos) << out;

  const unsigned long another = Start(other_, "other", "other.log");
  EXPECT_NE(another, 0u) << "a start on another settings file opened no window of its own";
  EXPECT_TRUE(first_.Running());
}

// A lock file that no running window holds does not keep the next start out,
// whoever made it: a window that was killed, or one whose process id now
// belongs to another program (here this test's). The next start opens its own
// window and holds the lock, so that a start after it is handed to it.
TEST_F(ProgramInstances, ALockNoWindowHoldsDoesNotKeepTheNextStartOut) {
  for (const bool foreign_pid : {false, true}) {
    SCOPED_TRACE(foreign_pid ? "a lock naming a living process" : "the lock of a killed window");
    ASSERT_NE(Start(first_, "app", "killed.log"), 0u);
    const std::string lock = LockOf(scratch_ + "/run", first_.pid());
    ASSERT_NE(lock, "");
    ASSERT_EQ(kill(first_.pid(), SIGKILL), 0);
    ASSERT_TRUE(first_.WaitExit(10s).has_value());
    if (foreign_pid) {  // a window on another file, of the same program
      ASSERT_NE(Start(other_, "other", "other.log"), 0u);
      char host[256] = {};
      gethostname(host, sizeof host - 1);
      // The holder's process id, program and host, as a lock naming a process would.
      std::ofstream(lock, std::ios::trunc) << other_.pid() << "\nvarnel\n" << host << "\n";
    }

    ASSERT_NE(Start(second_, "app", "after-kill.log"), 0u);
    EXPECT_EQ(FirstLine(lock), std::to_string(second_.pid()));
    ASSERT_TRUE(third_.Start({Program("app")}, Env(), scratch_ + "/third.log", scratch_ + "/app"));
    const std::optional<int> status = third_.WaitExit(15s);
    ASSERT_TRUE(status.has_value()) << "a third start was not handed to the new window";
    EXPECT_EQ(DescribeStatus(*status), "exit code 0") << ReadFile(scratch_ + "/third.log");
    second_.Stop();
    other_.Stop();
  }
}

// A holder of the lock that does not answer on its socket (a window stopped
// with SIGSTOP; a process that took the lock and never listens) keeps the
// next start waiting one second at most: it opens its own window and answers
// later starts in the hung one's place.
TEST_F(ProgramInstances, AHolderThatDoesNotAnswerIsPassedOverWithinASecond) {
  for (const bool stopped_window : {true, false}) {
    SCOPED_TRACE(stopped_window ? "a stopped window" : "a lock holder that never listens");
    ASSERT_NE(Start(first_, "app", "holder.log"), 0u);
    int held = -1;
    if (stopped_window) {
      ASSERT_EQ(kill(first_.pid(), SIGSTOP), 0);
    } else {
      const std::string lock = LockOf(scratch_ + "/run", first_.pid());
      ASSERT_NE(lock, "");
      first_.Stop();
      held = open(lock.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    }
    const auto start = Clock::now();
    const unsigned long window = Start(second_, "app", "passed-over.log");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_NE(window, 0u) << "the start was handed to a holder that does not answer";
    // One second of waiting and the program's own start, on a loaded machine.
    EXPECT_LT(seconds, 8.0);
    RecordProperty(stopped_window ? "stopped_window_s" : "silent_holder_s",
                   std::to_string(seconds));
    ASSERT_TRUE(other_.Start({Program("app")}, Env(), scratch_ + "/third.log", scratch_ + "/app"));
    const std::optional<int> status = other_.WaitExit(15s);
    ASSERT_TRUE(status.has_value()) << "a third start was not handed to the new window";
    EXPECT_EQ(DescribeStatus(*status), "exit code 0") << ReadFile(scratch_ + "/third.log");
    if (stopped_window) kill(first_.pid(), SIGCONT);
    if (held >= 0) close(held);
    first_.Stop();
    second_.Stop();
  }
}

// Without a usable runtime folder (unset, while another user made the folder
// a fixed rule under the temporary folder would pick; open to others; owned by
// another user) the guard still keeps one window per file, in a folder 0700 of
// the user's own under the cache folder. One home is long enough that the
// socket's path does not fit an AF_UNIX address.
TEST_F(ProgramInstances, WithoutAPrivateRuntimeFolderTheGuardUsesTheUsersOwnFolder) {
  const bool root = geteuid() == 0;
  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  struct Case {
    const char* name;
    bool needs_root;
    std::function<std::optional<std::string>()> plant;  // XDG_RUNTIME_DIR
    std::string home;
  };
  const std::string planted = scratch_ + "/tmp/runtime-" + me->pw_name;
  const std::string open_run = scratch_ + "/open-run", foreign_run = scratch_ + "/foreign-run";
  const std::string long_home = scratch_ + "/" + std::string(60, 'h') + "/" + std::string(60, 'o');
  const Case cases[] = {
      {"unset, another user's folder at the temporary folder's fixed name", true,
       [&]() -> std::optional<std::string> {
         fs::create_directories(planted);
         chmod(planted.c_str(), 0700);
         EXPECT_EQ(chown(planted.c_str(), 65534, 65534), 0);
         return std::nullopt;
       },
       scratch_ + "/home-unset"},
      {"a runtime folder open to others, a long home", false,
       [&]() -> std::optional<std::string> {
         fs::create_directories(open_run);
         chmod(open_run.c_str(), 0755);
         return open_run;
       },
       long_home},
      {"a runtime folder of another user", true,
       [&]() -> std::optional<std::string> {
         fs::create_directories(foreign_run);
         chmod(foreign_run.c_str(), 0700);
         EXPECT_EQ(chown(foreign_run.c_str(), 65534, 65534), 0);
         return foreign_run;
       },
       scratch_ + "/home-foreign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !root) {
      std::printf("skipped (needs root): %s\n", c.name);
      continue;
    }
    runtime_ = c.plant();
    home_ = c.home;
    fs::create_directories(home_);
    const unsigned long main = Start(first_, "app", "first.log");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(
        second_.Start({Program("app")}, Env(), scratch_ + "/second.log", scratch_ + "/app"));
    const std::optional<int> status = second_.WaitExit(15s);
    ASSERT_TRUE(status.has_value()) << "the second start opened a window of its own";
    EXPECT_EQ(DescribeStatus(*status), "exit code 0") << ReadFile(scratch_ + "/second.log");
    EXPECT_EQ(x_.Windows(first_.pid(), kMainTitle).size(), 1u);

    const std::string folder = home_ + "/.cache/varnel";
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    ASSERT_EQ(LockFiles(folder).size(), 1u);
    EXPECT_EQ(FirstLine(LockFiles(folder)[0]), std::to_string(first_.pid()));
    for (const std::string& unusable : {planted, open_run, foreign_run}) {
      std::error_code ec;
      if (fs::exists(unusable, ec)) {
        EXPECT_TRUE(fs::is_empty(unusable)) << unusable;
      }
    }
    first_.Stop();
    runtime_ = scratch_ + "/run";
    home_.clear();
  }
}

struct Ending {
  int signal;          // 0: the session manager's logout instead
  const char* dialog;  // the sub-dialog open when the ending comes
};

// The session manager of the logout case, reached through SESSION_MANAGER.
class SessionManager {
 public:
  bool Start(const std::string& dir) {
#ifdef VARNEL_E2E_SESSION_MANAGER
    int fds[2];
    if (pipe(fds) != 0) return false;
    address_file_ = dir + "/session-manager.address";
    const bool started = process_.Start({VARNEL_E2E_SESSION_MANAGER, address_file_}, {},
                                        dir + "/session-manager.log", dir, fds[0]);
    close(fds[0]);
    commands_ = fds[1];
    for (const auto until = Clock::now() + 10s; started && Clock::now() < until;) {
      address_ = ReadFile(address_file_);
      if (!address_.empty()) return true;
      std::this_thread::sleep_for(20ms);
    }
#else
    (void)dir;
#endif
    return false;
  }
  ~SessionManager() {
    if (commands_ >= 0) close(commands_);
    process_.Stop();
  }
  bool Logout() {
    return write(commands_, "logout\n", 7) == 7;
  }
  const std::string& address() const {
    return address_;
  }
  std::string Log() const {
    return ReadFile(process_.log_file());
  }

 private:
  ChildProcess process_;
  std::string address_file_, address_;
  int commands_ = -1;
};

// A choice made in the main window (check "WM1") is saved as Exit saves it,
// while the sub-dialog's unconfirmed change (outline on in the font dialog;
// in the library dialog, tab 1's entry deleted, which also took tab 1's
// choice) is dropped as Escape drops it.
TEST_F(ProgramInstances, SignalsAndLogoutCancelTheOpenDialogThenSaveAsExit) {
  for (const Ending e :
       {Ending{SIGTERM, "font"}, Ending{SIGHUP, "library"}, Ending{0, "library"}}) {
    SCOPED_TRACE(std::string(e.signal ? strsignal(e.signal) : "logout") + " with the " + e.dialog +
                 " dialog open");
    const bool font = std::string(e.dialog) == "font";
    SessionManager session;
    if (e.signal == 0) {
      ASSERT_TRUE(session.Start(scratch_)) << "no session manager";
      session_manager_ = session.address();
    }
    std::ofstream(Settings("app"), std::ios::binary)
        << "[WM1]\r\nMSG=A\r\n[WM2]\r\nMSG=B\r\n[TAB1]\r\nLIST=1\r\nOUTLINE=0\r\n";
    const unsigned long main = Start(first_, "app", std::string("ending-") + e.dialog + ".log");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(x_.Click(main, LayoutPagePoint(kUseWatermark1)));
    if (font) {
      ASSERT_TRUE(x_.Click(main, TabPoint(1)));
      ASSERT_TRUE(x_.Click(main, WatermarkPagePoint(1, res::wmpage::kFont)));
      const unsigned long dialog = WaitForOtherWindow(first_, main);
      ASSERT_NE(dialog, 0u) << "no font dialog";
      ASSERT_TRUE(x_.WaitForFocus(dialog, 10s));
      ASSERT_TRUE(
          x_.Click(dialog, ControlPoint(res::WatermarkFontTemplate(), res::wmfont::kOutline)));
    } else {
      ASSERT_TRUE(x_.Click(main, LayoutPagePoint(res::layout::kLibrary)));
      const unsigned long dialog = x_.WaitForWindow(first_.pid(), kLibraryTitle, 15s);
      ASSERT_NE(dialog, 0u) << "no library dialog";
      ASSERT_TRUE(x_.WaitForFocus(dialog, 10s));
      ASSERT_TRUE(x_.Click(dialog, LibraryPoint(res::wmlib::kList)));  // "<None>"
      ASSERT_TRUE(x_.Keys({"Down"}));                                  // "A"
      ASSERT_TRUE(x_.Click(dialog, LibraryPoint(res::wmlib::kDelete)));
      // "A" is tab 1's choice: the question whether to delete it anyway, Yes.
      const unsigned long question = x_.WaitForWindow(first_.pid(), "^varnel$", 15s);
      ASSERT_NE(question, 0u) << "no question before deleting an entry in use";
      ASSERT_TRUE(x_.WaitForFocus(question, 10s));
      ASSERT_TRUE(x_.Keys({"Return"}));
      ASSERT_TRUE(x_.WaitForWindowGone(question, first_.pid(), 10s));
    }
    ASSERT_TRUE(x_.WaitUntilHandled(main));  // the last click handled
    if (e.signal)
      ASSERT_EQ(kill(first_.pid(), e.signal), 0);
    else
      ASSERT_TRUE(session.Logout());
    const std::optional<int> status = first_.WaitExit(15s);
    session_manager_.clear();
    ASSERT_TRUE(status.has_value()) << "the program still runs at the end\n" << session.Log();
    EXPECT_EQ(DescribeStatus(*status), "exit code 0");

    const std::string ini = ReadFile(Settings("app"));
    EXPECT_NE(ini.find("WM1CHK=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[WM1]\r\nMSG=A\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[WM2]\r\nMSG=B\r\n"), std::string::npos) << ini;
    const std::size_t tab1 = ini.find("[TAB1]");
    ASSERT_NE(tab1, std::string::npos) << ini;
    const std::string section = ini.substr(tab1, ini.find("\r\n[", tab1) - tab1);
    EXPECT_NE(section.find("\r\nOUTLINE=0"), std::string::npos) << section;
    EXPECT_NE(section.find("\r\nLIST=1\r\n"), std::string::npos) << section;
  }
}

struct EndingDuringSend {
  int signal;  // 0: the session manager's logout instead
  bool release;
};

// An ending that comes while Set or Release waits for a printer that never
// answers is kept: once the send is over its outcome box is closed as Escape
// closes it and the window ends as Exit ends it (the choice made before the
// send saved, status 0). SIGINT ends the window the same way.
TEST_F(ProgramInstances, AnEndingDuringASendIsCarriedOutOnceTheSendIsOver) {
  fixture::PrivateCups cups;
  ASSERT_TRUE(cups.Start()) << cups.error();
  ASSERT_TRUE(cups.AddQueue("mute", false)) << cups.error();  // its device's port is closed
  ASSERT_TRUE(cups.SetDefault("mute")) << cups.error();
  cups_server_ = cups.server();
  for (const EndingDuringSend e : {EndingDuringSend{SIGTERM, false}, EndingDuringSend{SIGHUP, true},
                                   EndingDuringSend{SIGINT, false}, EndingDuringSend{0, true}}) {
    SCOPED_TRACE(std::string(e.signal ? strsignal(e.signal) : "logout") + " during " +
                 (e.release ? "Release" : "Set"));
    SessionManager session;
    if (e.signal == 0) {
      ASSERT_TRUE(session.Start(scratch_)) << "no session manager";
      session_manager_ = session.address();
    }
    std::ofstream(Settings("app"), std::ios::binary) << "[WM1]\r\nMSG=A\r\n";
    const unsigned long main = Start(first_, "app", "send-ending.log");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(x_.Click(main, LayoutPagePoint(kUseWatermark1)));
    ASSERT_TRUE(x_.Click(main, MainPoint(e.release ? res::wizard::kRelease : res::wizard::kSet)));
    bool queued = false;
    for (const auto until = Clock::now() + 10s; !queued && Clock::now() < until;) {
      queued = cups.UnfinishedJobs("mute") > 0;
      if (!queued) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(queued) << "no job reached the queue\n" << ReadFile(first_.log_file());
    if (e.signal) {
      ASSERT_EQ(kill(first_.pid(), e.signal), 0);
      ASSERT_EQ(kill(first_.pid(), e.signal), 0);  // a second one changes nothing
    } else {
      ASSERT_TRUE(session.Logout());
    }
    // The send lasts its whole budget (10 s), then the outcome box comes.
    const std::optional<int> status = first_.WaitExit(40s);
    session_manager_.clear();
    ASSERT_TRUE(status.has_value()) << "the program still runs after the send\n" << session.Log();
    EXPECT_EQ(DescribeStatus(*status), "exit code 0");
    const std::string ini = ReadFile(Settings("app"));
    EXPECT_NE(ini.find("WM1CHK=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[PRINTER]"), std::string::npos) << "the printer sent to is kept\n" << ini;
    ASSERT_TRUE(cups.Run({"cancel", "-a", "mute"})) << cups.error();
  }
}

// A save that fails at the end (here a folder stands where the settings file
// would be) is said in the program's box, with the path and the reason; the
// run ends once the box is answered. An ending by SIGTERM closes that box
// itself. The folder and what it holds are left as they were.
TEST_F(ProgramInstances, ASaveThatFailsAtTheEndIsSaidAndTheRunStillEnds) {
  for (const int signal : {0, SIGTERM}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "Exit");
    fs::create_directory(Settings("app"));
    std::ofstream(Settings("app") + "/inside", std::ios::binary) << "x";
    const unsigned long main = Start(first_, "app", signal ? "term-fails.log" : "exit-fails.log");
    ASSERT_NE(main, 0u);
    if (signal) {
      ASSERT_EQ(kill(first_.pid(), signal), 0);
    } else {
      ASSERT_TRUE(x_.Click(main, MainPoint(res::wizard::kExit)));
      const unsigned long box = x_.WaitForWindow(first_.pid(), "^varnel$", 15s);
      ASSERT_NE(box, 0u) << "no box for the failed save";
      ASSERT_TRUE(x_.WaitForFocus(box, 10s));
      ASSERT_TRUE(x_.Keys({"Return"}));
    }
    const std::optional<int> status = first_.WaitExit(15s);
    ASSERT_TRUE(status.has_value()) << "the program still runs after the box";
    EXPECT_EQ(DescribeStatus(*status), "exit code 0");
    EXPECT_TRUE(fs::is_directory(Settings("app")));
    EXPECT_EQ(ReadFile(Settings("app") + "/inside"), "x");
  }
}

}  // namespace
}  // namespace varnel::e2e
