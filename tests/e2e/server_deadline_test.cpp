// The built program on a private display against print servers that
// misbehave: its window maps while the printer list is still being read, and
// a real click on Set gets the failure message within Set's deadline (which
// also covers the wait for the list) plus a margin; the program then ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "printer/fake_ipp_server.h"
#include "e2e/program_windows.h"
#include "res/resource_ids.h"
#include "e2e/template_points.h"
#include "e2e/x_session.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixture::FakeIppServer;
using Mode = FakeIppServer::Mode;

// The list's and Set's deadline, the clean-up grace, and a margin for a
// loaded machine.
constexpr auto kDeadline = 10s;
constexpr auto kGrace = 500ms;
constexpr auto kMargin = 4s;

using Case = varnel::fixture::ServerMisbehaviour;

class ServerDeadline : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/varnel-e2e-deadline-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    for (const char* sub : {"app", "home", "x", "run"})
      fs::create_directories(scratch_ + "/" + sub);
    chmod((scratch_ + "/run").c_str(), 0700);
    std::error_code ec;
    fs::copy_file(VARNEL_PROGRAM, scratch_ + "/app/varnel", fs::copy_options::overwrite_existing,
                  ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();
  }
  void TearDown() override {
    varnel_.Stop();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }

  FakeIppServer server_{GetParam().mode};
  XSession x_;
  ChildProcess varnel_;
  std::string scratch_;
};

TEST_P(ServerDeadline, TheWindowMapsWhileTheListIsReadAndSetEndsByItsDeadline) {
  const Case& c = GetParam();
  EnvChanges env = ProgramEnv(x_, scratch_ + "/home", server_.server());
  env["XDG_RUNTIME_DIR"] = scratch_ + "/run";
  const std::string log = scratch_ + "/varnel.log";
  const auto started = Clock::now();
  ASSERT_TRUE(varnel_.Start({scratch_ + "/app/varnel"}, env, log, scratch_ + "/app"));
  const unsigned long main = x_.WaitForWindow(varnel_.pid(), kMainTitle, 30s);
  const auto mapped = Clock::now() - started;
  ASSERT_NE(main, 0u) << ReadFile(log);
  if (c.slow) {
    // Had the window waited for the list, it would map at its deadline.
    EXPECT_LT(mapped, kDeadline) << "the window waited for the printer list";
    // The list is read beside the shown window.
    EXPECT_TRUE(server_.WaitForConnections(1, 10s));
  }
  ASSERT_TRUE(x_.WaitForFocus(main, 10s));

  ASSERT_TRUE(x_.Click(main, MainPoint(res::wizard::kSet)));
  const auto clicked = Clock::now();
  const unsigned long box =
      x_.WaitForWindow(varnel_.pid(), kMessageBoxTitle, kDeadline + kGrace + kMargin + 10s);
  const auto answered = Clock::now() - clicked;
  ASSERT_NE(box, 0u) << "no message after Set; " << ReadFile(log);
  EXPECT_LT(answered, kDeadline + kGrace + kMargin);
  ASSERT_TRUE(x_.WaitForFocus(box, 10s));
  ASSERT_TRUE(x_.Keys({"Return"}));
  ASSERT_TRUE(x_.WaitForWindowGone(box, varnel_.pid(), 10s));

  ASSERT_TRUE(x_.WaitForFocus(main, 10s));
  ASSERT_TRUE(x_.Click(main, MainPoint(res::wizard::kExit)));
  const std::optional<int> status = varnel_.WaitExit(kDeadline + kMargin);
  ASSERT_TRUE(status.has_value()) << "the program did not end after Exit";
  EXPECT_EQ(DescribeStatus(*status), "exit code 0") << "its output:\n" << ReadFile(log);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerDeadline, testing::ValuesIn(varnel::fixture::kServerMisbehaviours),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(FakeIppServer::Name(info.param.mode));
                         });

}  // namespace
}  // namespace varnel::e2e
