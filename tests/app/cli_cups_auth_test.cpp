// The command line against a scheduler that asks for a user name and
// password: one question on the terminal for a whole Set (as lp asks), the
// user named by -U, a refusal named by its cause, and without a terminal a
// plain statement that the server asks for authentication.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "printer/private_cups.h"

namespace {

using namespace std::chrono_literals;
using varnel::fixture::JobAccess;

struct TerminalRun {
  int status = -1;
  std::string screen;  // all the terminal showed
  int prompts = 0;
  bool echoAfter = false;  // the terminal echoes again once the program ended
};

// Runs the program on a new pseudo-terminal, without a display, and types
// `answer` and Enter after each "Password for ... ?" prompt (`interrupt`:
// Ctrl+C instead). Killed after 60 s.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& answer,
                          bool interrupt = false) {
  TerminalRun run;
  int master = -1;
  const std::string program = apptest::VarnelProgram();
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return run;
  const auto until = std::chrono::steady_clock::now() + 60s;
  std::size_t answeredUpTo = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[512];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO: the program ended and closed the terminal
    run.screen.append(buf, static_cast<std::size_t>(n));
    const auto prompt = run.screen.find("Password for ", answeredUpTo);
    if (prompt != std::string::npos && run.screen.find("? ", prompt) != std::string::npos) {
      ++run.prompts;
      answeredUpTo = run.screen.find("? ", prompt) + 2;
      const std::string line = interrupt ? "\x03" : answer + "\n";
      (void)!write(master, line.data(), line.size());
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  termios after{};
  run.echoAfter = tcgetattr(master, &after) == 0 && (after.c_lflag & ECHO);
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class CliCupsAuthTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!m_user.made()) GTEST_SKIP() << m_user.why_not();
    ASSERT_TRUE(m_cups.Start(true, JobAccess::kPassword)) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("beta")) << m_cups.error();
    m_ini = m_cups.dir() + "/home/varnel.ini";
    // Five watermarks: seven documents for one Set.
    std::ofstream(m_ini, std::ios::binary)
        << "[LAYOUT]\r\nPAGECOUNT=1\r\nWM1CHK=1\r\nWM2CHK=1\r\nWM3CHK=1\r\nWM4CHK=1\r\n"
           "WM5CHK=1\r\n[WM1]\r\nMSG=A\r\n[TAB1]\r\nLIST=1\r\n[TAB2]\r\nLIST=1\r\n"
           "[TAB3]\r\nLIST=1\r\n[TAB4]\r\nLIST=1\r\n[TAB5]\r\nLIST=1\r\n";
  }
  std::vector<std::string> SetArgs(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--server", m_cups.server(), "--set", "--settings",
                                     m_ini,      "--printer",     "beta"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  varnel::fixture::ThrowawayUser m_user;
  varnel::fixture::PrivateCups m_cups;
  std::string m_ini;
};

// One prompt, naming the user of -U (and --user), for all seven documents.
TEST_F(CliCupsAuthTest, OnePromptDeliversEveryDocumentOfASet) {
  for (const char* option : {"-U", "--user"}) {
    const TerminalRun run = RunOnTerminal(SetArgs({option, m_user.name()}), m_user.password());
    EXPECT_EQ(run.status, 0) << option << "\n" << run.screen;
    EXPECT_EQ(run.prompts, 1) << option << "\n" << run.screen;
    EXPECT_NE(run.screen.find("Password for " + m_user.name() + " on 127.0.0.1? "),
              std::string::npos)
        << run.screen;
    // The password is not echoed.
    EXPECT_EQ(run.screen.find(m_user.password()), std::string::npos) << run.screen;
  }
  EXPECT_EQ(m_cups.WaitForJobs("beta", 14).size(), 14u);
}

// A wrong password: asked once, refused, said so; nothing left in the queue.
TEST_F(CliCupsAuthTest, AWrongPasswordIsRefusedAfterOnePrompt) {
  const TerminalRun run = RunOnTerminal(SetArgs({"-U", m_user.name()}), "not it");
  EXPECT_EQ(run.status, 1) << run.screen;
  EXPECT_EQ(run.prompts, 1) << run.screen;
  EXPECT_NE(run.screen.find("varnel: beta: not delivered: the print server did not accept the "
                            "user name or password"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
}

// Ctrl+C at the prompt ends the run as it always does, and the terminal
// echoes again afterwards.
TEST_F(CliCupsAuthTest, CtrlCAtThePromptLeavesTheTerminalEchoing) {
  const TerminalRun run = RunOnTerminal(SetArgs({"-U", m_user.name()}), "", true);
  EXPECT_EQ(run.status, 128 + SIGINT) << run.screen;
  EXPECT_EQ(run.prompts, 1) << run.screen;
  EXPECT_TRUE(run.echoAfter);
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
}

// Without a terminal (a desktop launcher, cron): no prompt anywhere, the
// cause stated, status 1; a password in the environment is not taken.
TEST_F(CliCupsAuthTest, WithoutATerminalItSaysTheServerAsksForAuthentication) {
  apptest::ProgramOptions options;
  options.noTerminal = true;
  options.env = {{"CUPS_PASSWORD", m_user.password()}, {"PASSWORD", m_user.password()}};
  const auto result =
      apptest::RunWithoutDisplay(apptest::VarnelProgram(), SetArgs({"-U", m_user.name()}), options);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.err, "varnel: beta: not delivered: the print server asks for authentication\n");
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
}

// A user the server's policy denies jobs: forbidden, after the one prompt.
TEST(CliCupsPolicy, AUserTheServerDeniesIsToldItIsForbidden) {
  varnel::fixture::ThrowawayUser user;
  if (!user.made()) GTEST_SKIP() << user.why_not();
  varnel::fixture::PrivateCups cups;
  ASSERT_TRUE(cups.Start(true, JobAccess::kDenied)) << cups.error();
  ASSERT_TRUE(cups.AddQueue("beta")) << cups.error();
  const TerminalRun run = RunOnTerminal(
      {"--server", cups.server(), "--release", "--printer", "beta", "-U", user.name()},
      user.password());
  EXPECT_EQ(run.status, 1) << run.screen;
  EXPECT_EQ(run.prompts, 1) << run.screen;
  EXPECT_NE(run.screen.find("varnel: beta: not delivered: the print server's policy does not "
                            "allow this user to print there"),
            std::string::npos)
      << run.screen;
}

// The refusals that have nothing to do with who the user is keep their own
// words, each from a scheduler set up for it.
TEST(CliCupsRefusals, EachRefusalNamesItsCause) {
  varnel::fixture::PrivateCups cups;
  ASSERT_TRUE(cups.Start()) << cups.error();
  ASSERT_TRUE(cups.AddQueue("beta")) << cups.error();
  ASSERT_TRUE(cups.AddQueue("closed")) << cups.error();
  ASSERT_TRUE(cups.RejectJobs("closed")) << cups.error();
  apptest::ProgramOptions options;
  options.noTerminal = true;
  auto release = [&](const std::string& printer) {
    return apptest::RunWithoutDisplay(
        apptest::VarnelProgram(), {"--server", cups.server(), "--release", "--printer", printer},
        options);
  };
  const auto closed = release("closed");
  EXPECT_EQ(closed.err, "varnel: closed: not delivered: the queue does not accept jobs\n");
  const auto unknown = release("nosuch");
  EXPECT_EQ(unknown.err.rfind("varnel: nosuch: not delivered: ", 0), 0u) << unknown.err;
  EXPECT_EQ(unknown.err.find("authentication"), std::string::npos) << unknown.err;
  EXPECT_EQ(unknown.err.find("not running"), std::string::npos) << unknown.err;
  cups.Stop();
  const auto stopped = release("beta");
  EXPECT_EQ(stopped.err, "varnel: beta: not delivered: the scheduler is not running\n");
  for (const auto* r : {&closed, &unknown, &stopped}) EXPECT_EQ(r->status, 1) << r->err;
}

// -E: delivered over an encrypted connection; a server that cannot encrypt
// is named as such, not as not running, and nothing goes in the clear.
TEST(CliCupsEncryption, EncryptOrSayWhyNot) {
  varnel::fixture::PrivateCups cups;
  ASSERT_TRUE(cups.Start()) << cups.error();
  ASSERT_TRUE(cups.AddQueue("beta")) << cups.error();
  apptest::ProgramOptions options;
  options.noTerminal = true;
  for (const char* option : {"-E", "--encrypt"}) {
    const auto sent = apptest::RunWithoutDisplay(
        apptest::VarnelProgram(),
        {"--server", cups.server(), "--release", "--printer", "beta", option}, options);
    EXPECT_EQ(sent.status, 0) << option << ": " << sent.err;
  }
  EXPECT_EQ(cups.WaitForJobs("beta", 2).size(), 2u);
  varnel::fixture::ClearOnlyServer clear;
  const auto refused =
      apptest::RunWithoutDisplay(apptest::VarnelProgram(),
                                 {"--server", "127.0.0.1:" + std::to_string(clear.port()),
                                  "--release", "--printer", "beta", "-E"},
                                 options);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "varnel: beta: not delivered: no encrypted connection to the print server could be "
            "made\n");
  // The list too: no empty list for a server reached only in the clear.
  const auto list = apptest::RunWithoutDisplay(
      apptest::VarnelProgram(),
      {"--server", "127.0.0.1:" + std::to_string(clear.port()), "--list-printers", "-E"}, options);
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.err, "varnel: no encrypted connection to the print server could be made\n");
}

}  // namespace
