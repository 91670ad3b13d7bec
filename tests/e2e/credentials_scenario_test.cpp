// The built varnel, started from a terminal, against a scheduler that asks
// for a user name and password: the window asks with its own dialog (never on
// the terminal), the typed password delivers every document of the Set, and
// it reaches no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "printer/private_cups.h"
#include "e2e/program_windows.h"
#include "e2e/template_points.h"
#include "e2e/x_session.h"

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

TEST(CredentialsScenario, TheWindowAsksWithItsDialogNotOnTheTerminal) {
  fixture::ThrowawayUser user;
  if (!user.made()) GTEST_SKIP() << user.why_not();
  char scratch[] = "/tmp/varnel-auth-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string dir = scratch;
  for (const char* sub : {"app", "home", "x"}) fs::create_directories(dir + "/" + sub);
  XSession x;
  ASSERT_TRUE(x.Start(dir + "/x")) << x.error();
  fixture::PrivateCups cups;
  ASSERT_TRUE(cups.Start(true, fixture::JobAccess::kPassword)) << cups.error();
  ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.error();
  ASSERT_TRUE(cups.SetDefault(kQueue)) << cups.error();
  const std::string program = dir + "/app/varnel";
  fs::copy_file(VARNEL_PROGRAM, program, fs::copy_options::overwrite_existing);
  const std::string settings = dir + "/app/varini";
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
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace varnel::e2e
