// The built varnel, started from a terminal, against a scheduler that asks
// for a user name and password: the window asks with its own dialog (never on
// the terminal), the typed password delivers every document of the Set, and
// it reaches no file.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/program_windows.h"
#include "e2e/template_points.h"
#include "e2e/x_session.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kQueue[] = "auth_raw";
constexpr char kCredentialsTitle[] = "^사용자 인증$";

// The first child of `pid` (the program that `script` started), 0 if none
// came within the time.
pid_t ChildOf(pid_t pid, milliseconds timeout) {
  for (const auto until = Clock::now() + timeout; Clock::now() < until;) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    if (children >> child && child > 0) return child;
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}

bool AnyFileHolds(const fs::path& dir, const std::string& secret) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    if (ReadFile(e.path().string()).find(secret) != std::string::npos) return true;
  }
  return false;
}

// A scratch folder with a copy of the program and its settings file, a display
// and a scheduler that asks for a password, for each test.
class CredentialsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!user.made()) GTEST_SKIP() << user.why_not();
    char scratch[] = "/tmp/varnel-auth-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    dir = scratch;
    for (const char* sub : {"app", "home", "x"}) fs::create_directories(dir + "/" + sub);
    ASSERT_TRUE(x.Start(dir + "/x")) << x.error();
    ASSERT_TRUE(cups.Start(true, fixture::JobAccess::kPassword)) << cups.error();
    ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.error();
    ASSERT_TRUE(cups.SetDefault(kQueue)) << cups.error();
    program = dir + "/app/varnel";
    fs::copy_file(VARNEL_PROGRAM, program, fs::copy_options::overwrite_existing);
    settings = dir + "/app/varini";
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  fixture::ThrowawayUser user;
  std::string dir, program, settings;
  XSession x;
  fixture::PrivateCups cups;
};

TEST_F(CredentialsScenario, TheWindowAsksWithItsDialogNotOnTheTerminal) {
  std::ofstream(settings, std::ios::binary)
      << "[LAYOUT]\r\nPAGECOUNT=1\r\nWM1CHK=1\r\nWM2CHK=1\r\n[WM1]\r\nMSG=A\r\n"
         "[TAB1]\r\nLIST=1\r\n[TAB2]\r\nLIST=1\r\n";

  // `script` gives the program a terminal of its own and records it.
  const std::string typescript = dir + "/terminal.log";
  ChildProcess terminal;
  ASSERT_TRUE(terminal.Start({"script", "-qec", "exec " + program, typescript},
                             ProgramEnv(x, dir + "/home", cups.server()), dir + "/script.log",
                             dir + "/app"));
  const pid_t varnel = ChildOf(terminal.pid(), 10s);
  ASSERT_NE(varnel, 0) << "script started no program";
  const unsigned long main = x.WaitForWindow(varnel, kMainTitle, 30s);
  ASSERT_NE(main, 0u) << "no main window";
  ASSERT_TRUE(x.WaitForFocus(main, 10s));

  ASSERT_TRUE(x.Click(main, MainPoint(1022)));  // 설정
  const unsigned long dialog = x.WaitForWindow(varnel, kCredentialsTitle, 30s);
  ASSERT_NE(dialog, 0u) << "no credentials dialog; the terminal showed:\n" << ReadFile(typescript);
  ASSERT_TRUE(x.WaitForFocus(dialog, 10s));
  // The password field has the focus; the name field above it holds the login name.
  ASSERT_TRUE(x.Keys({"shift+Tab", "ctrl+a"}));
  ASSERT_TRUE(x.TypeAscii(user.name()));
  ASSERT_TRUE(x.Keys({"Tab"}));
  ASSERT_TRUE(x.TypeAscii(user.password()));
  ASSERT_TRUE(x.Keys({"Return"}));
  ASSERT_TRUE(x.WaitForWindowGone(dialog, varnel, 10s));

  const unsigned long box = x.WaitForWindow(varnel, kMessageBoxTitle, 30s);
  ASSERT_NE(box, 0u) << "no message box";
  ASSERT_TRUE(x.WaitForFocus(box, 10s));
  ASSERT_TRUE(x.Keys({"Return"}));
  ASSERT_TRUE(x.WaitForWindowGone(box, varnel, 10s));
  EXPECT_EQ(cups.WaitForJobs(kQueue, 4, 30s).size(), 4u);

  ASSERT_TRUE(x.WaitForFocus(main, 10s));
  ASSERT_TRUE(x.Keys({"alt+F4"}));
  const std::optional<int> status = terminal.WaitExit(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(DescribeStatus(*status), "exit code 0");
  EXPECT_EQ(ReadFile(typescript).find("Password"), std::string::npos) << ReadFile(typescript);
  EXPECT_NE(ReadFile(settings).find("[LAYOUT]"), std::string::npos);
  EXPECT_FALSE(AnyFileHolds(dir, user.password()));
}

// An ending (SIGTERM, as at logout) while the dialog waits for the user
// cancels it as Escape does: the Set ends with the refusal's message, whose
// box the ending closes too, and the window ends as Exit, the choice made
// before the Set saved; status 0.
TEST_F(CredentialsScenario, AnEndingWhileTheDialogAsksCancelsItAndSavesAsExit) {
  std::ofstream(settings, std::ios::binary) << "[WM1]\r\nMSG=A\r\n";
  ChildProcess window;
  ASSERT_TRUE(window.Start({program}, ProgramEnv(x, dir + "/home", cups.server()),
                           dir + "/window.log", dir + "/app"));
  const unsigned long main = x.WaitForWindow(window.pid(), kMainTitle, 30s);
  ASSERT_NE(main, 0u) << "no main window";
  ASSERT_TRUE(x.WaitForFocus(main, 10s));
  ASSERT_TRUE(x.Click(main, LayoutPagePoint(res::layout::kUseWatermark1)));
  ASSERT_TRUE(x.Click(main, MainPoint(res::wizard::kSet)));
  const unsigned long dialog = x.WaitForWindow(window.pid(), kCredentialsTitle, 30s);
  ASSERT_NE(dialog, 0u) << "no credentials dialog\n" << ReadFile(dir + "/window.log");
  ASSERT_TRUE(x.WaitForFocus(dialog, 10s));

  ASSERT_EQ(kill(window.pid(), SIGTERM), 0);
  const std::optional<int> status = window.WaitExit(30s);
  ASSERT_TRUE(status.has_value()) << "the window still runs with its dialog";
  EXPECT_EQ(DescribeStatus(*status), "exit code 0") << ReadFile(dir + "/window.log");
  const std::string ini = ReadFile(settings);
  EXPECT_NE(ini.find("WM1CHK=1\r\n"), std::string::npos) << ini;
  EXPECT_EQ(cups.UnfinishedJobs(kQueue), 0);
}

}  // namespace
}  // namespace varnel::e2e
