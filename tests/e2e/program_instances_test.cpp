// Starts and ends of the built program on a virtual X server with a real
// window manager: one window per settings file, and signals that end the
// program as Exit does after cancelling an open dialog as Escape does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPoint>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    for (const char* sub : {"app", "other", "home", "x", "run"})
      fs::create_directories(scratch_ + "/" + sub);
    chmod((scratch_ + "/run").c_str(), 0700);
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();
    for (const char* folder : {"app", "other"}) {
      std::error_code ec;
      fs::copy_file(VARNEL_PROGRAM, scratch_ + "/" + folder + "/varnel",
                    fs::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << ec.message();
    }
  }

  void TearDown() override {
    for (ChildProcess* p : {&first_, &second_, &other_}) p->Stop();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }

  EnvChanges Env() const {
    EnvChanges e = x_.ClientEnv();
    e["HOME"] = scratch_ + "/home";
    e["XDG_RUNTIME_DIR"] = scratch_ + "/run";  // the locks of this test alone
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
  ChildProcess first_, second_, other_;
  std::string scratch_;
  std::string session_manager_;  // SESSION_MANAGER for the program; "" for none
  std::string cups_server_;      // CUPS_SERVER for the program; "" for a port nobody holds
};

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

// A window that was killed leaves its lock behind; the next start takes it
// over and opens its own window.
TEST_F(ProgramInstances, TheLockOfAKilledWindowDoesNotKeepTheNextStartOut) {
  ASSERT_NE(Start(first_, "app", "killed.log"), 0u);
  ASSERT_EQ(kill(first_.pid(), SIGKILL), 0);
  ASSERT_TRUE(first_.WaitExit(10s).has_value());
  EXPECT_NE(Start(second_, "app", "after-kill.log"), 0u);
  // The new window holds the lock (its first line is the holder's process id),
  // rather than having given up on reaching the dead one.
  std::vector<std::string> locks;
  for (const auto& entry : fs::directory_iterator(scratch_ + "/run")) {
    if (entry.path().extension() == ".lock") locks.push_back(entry.path());
  }
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(ReadFile(locks[0]).substr(0, ReadFile(locks[0]).find('\n')),
            std::to_string(second_.pid()));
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

}  // namespace
}  // namespace varnel::e2e
