// The CUPS spooler against print servers that misbehave: whatever the server
// does, the printer list and a whole Set end by their deadline (plus the
// clean-up grace), a reply is read no further than its cap, and a server that
// gives no proper answer is kNoAnswer, at once when it can tell.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "printer/command_stream.h"
#include "printer/cups_spooler.h"
#include "printer/cups_transport.h"
#include "printer/fake_ipp_server.h"
#include "printer/private_cups.h"
#include "printer/send_documents.h"

#include <thread>

namespace varnel {
namespace {

using namespace std::chrono_literals;
using fixture::FakeIppServer;
using Mode = FakeIppServer::Mode;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Case {
  Mode mode;
  bool lists;  // the list comes whole ("drip", the default)
  bool early;  // the server gives itself away: no need to wait for the deadline
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << FakeIppServer::Name(c.mode);
}

class CupsDeadlineTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { fixture::UseCupsServer(m_server.server(), ""); }
  void TearDown() override { ForgetCupsServer(); }

  FakeIppServer m_server{GetParam().mode};
};

constexpr auto kBudget = 1500ms;
constexpr double kBudgetSeconds = 1.5;
// Scheduling on a loaded machine; the clean-up grace of a half-made job.
constexpr double kMargin = 1.0;
constexpr double kGrace = 0.5;

TEST_P(CupsDeadlineTest, TheListEndsByItsDeadlineAndSaysTheServerDoesNotAnswer) {
  const Case& c = GetParam();
  CupsSpooler spooler;
  const auto start = Clock::now();
  const PrinterListing listing = spooler.ListPrinters(Clock::now() + kBudget);
  const double took = SecondsSince(start);
  EXPECT_LT(took, c.early ? 0.5 : kBudgetSeconds + kMargin);
  if (c.lists) {
    EXPECT_EQ(listing.failure, FailureReason::kNone);
    EXPECT_EQ(listing.printers, (std::vector<PrinterInfo>{{"drip", true}}));
  } else {
    EXPECT_EQ(listing.failure, FailureReason::kNoAnswer);
    EXPECT_TRUE(listing.printers.empty());
  }
}

TEST_P(CupsDeadlineTest, ASetEndsByItsDeadlineAndSaysTheServerDoesNotAnswer) {
  const Case& c = GetParam();
  CupsSpooler spooler;
  const auto start = Clock::now();
  EXPECT_EQ(SendDocuments(spooler, "drip", ReleaseDocuments(), kBudget),
            Delivery::Failed(FailureReason::kNoAnswer));
  EXPECT_LT(SecondsSince(start), c.early ? 0.5 : kBudgetSeconds + kGrace + kMargin);
}

const Case kCases[] = {
    {Mode::kDripHeaders, false, false}, {Mode::kFloodAttributes, false, false},
    {Mode::kByteDrip, false, false},    {Mode::kDripOnCreateJob, true, false},
    {Mode::kGarbage, false, true},      {Mode::kAcceptAndClose, false, true},
};

INSTANTIATE_TEST_SUITE_P(Servers, CupsDeadlineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(FakeIppServer::Name(info.param.mode));
                         });

// A flood is read no further than the cap: the list gives up as soon as the
// cap is reached, long before a generous deadline, having taken no more than
// the cap and what the sockets' buffers hold.
TEST(CupsReplyCap, AFloodOfAttributesStopsAtTheCap) {
  FakeIppServer flood(Mode::kFloodAttributes);
  fixture::UseCupsServer(flood.server(), "");
  CupsSpooler spooler;
  const auto start = Clock::now();
  EXPECT_EQ(spooler.ListPrinters(Clock::now() + 30s).failure, FailureReason::kNoAnswer);
  EXPECT_LT(SecondsSince(start), 10.0);  // reading the cap's worth takes about a second
  EXPECT_LT(flood.flooded(), static_cast<long long>(cups::kReplyCap) + (16 << 20));
  ForgetCupsServer();
}

// Every job taken, then the questions about their state drip: the wait for
// delivery ends by the same deadline, and the jobs count as waiting in the queue.
TEST(CupsAwaitJobs, AServerThatDripsOnTheJobsStateLeavesThemWaitingByTheDeadline) {
  FakeIppServer server(Mode::kDripOnJobState);
  fixture::UseCupsServer(server.server(), "");
  CupsSpooler spooler;
  const auto start = Clock::now();
  EXPECT_EQ(SendDocuments(spooler, "drip", ReleaseDocuments(), kBudget), Delivery::Waiting({}));
  EXPECT_LT(SecondsSince(start), kBudgetSeconds + kMargin);
  ForgetCupsServer();
}

// The watcher on a socket nobody writes to: a blocking read returns at the
// deadline (moved on by Extend), not before, and the time held for the user
// moves it on by as much.
TEST(SocketDeadline, ABlockedReadEndsAtTheDeadlineMovedOnByExtendAndHold) {
  struct Case {
    const char* name;
    std::chrono::milliseconds extend;  // Extend to the deadline plus this
    std::chrono::milliseconds hold;    // Hold for this long, from the start
  };
  const Case cases[] = {{"plain", 0ms, 0ms}, {"extended", 300ms, 0ms}, {"held", 0ms, 400ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const auto start = Clock::now();
    const Deadline deadline = start + 300ms;
    {
      cups::SocketDeadline guard(deadline);
      guard.Watch(fds[0]);
      if (c.extend > 0ms) guard.Extend(deadline + c.extend);
      if (c.hold > 0ms) {
        guard.Hold();
        std::this_thread::sleep_until(start + c.hold);  // the user answering
        EXPECT_FALSE(guard.cut()) << "cut while the user was asked";
        guard.Resume();
      }
      char byte;
      EXPECT_EQ(recv(fds[0], &byte, 1, 0), 0);  // the end, as the watcher shut it down
      const double took = SecondsSince(start);
      const double due = 0.3 + std::chrono::duration<double>(c.extend + c.hold).count();
      EXPECT_GE(took, due - 0.02);
      EXPECT_LT(took, due + kMargin);
      EXPECT_TRUE(guard.cut());
    }
    close(fds[0]);
    close(fds[1]);
  }
}

// A reply that closes the connection: the next request reconnects within the
// deadline, on a socket that is watched, so a server that then drips an
// endless status line is cut at the deadline.
TEST(CupsReconnect, TheConnectionAfterAClosingReplyIsBoundedToo) {
  FakeIppServer server(Mode::kCloseThenDrip);
  fixture::UseCupsServer(server.server(), "");
  {
    cups::Connection c(Clock::now() + kBudget);
    ASSERT_TRUE(c);
    EXPECT_TRUE(cups::Exchange(c, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/").ok());
    const auto start = Clock::now();
    const cups::Reply second = cups::Exchange(c, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    EXPECT_EQ(second.failure, FailureReason::kNoAnswer);
    EXPECT_LT(SecondsSince(start), kBudgetSeconds + kMargin);
  }
  EXPECT_EQ(server.connections(), 2);
  ForgetCupsServer();
}

// A server that asks who the user is gets the password callback's answer,
// and the list goes out again with it.
TEST(CupsPassword, AServerThatAsksForThePasswordGetsTheCallbacksAnswer) {
  FakeIppServer server(Mode::kAskPassword);
  fixture::UseCupsServer(server.server(), "");
  struct Answer : PasswordSource {
    int asked = 0;
    bool Ask(const std::string&, bool, std::string& user, std::string& password) override {
      ++asked;
      user = "user";
      password = "secret";
      return true;
    }
  };
  auto answer = std::make_shared<Answer>();
  CupsSpooler spooler(CupsAccess{"", false, answer});
  const PrinterListing listing = spooler.ListPrinters(Clock::now() + 5s);
  const int asked = answer->asked;
  cupsSetUser(nullptr);
  ForgetCupsServer();
  EXPECT_EQ(listing.failure, FailureReason::kNone);
  EXPECT_EQ(listing.printers, (std::vector<PrinterInfo>{{"drip", true}}));
  EXPECT_GE(asked, 1);
  EXPECT_GE(server.refused(), 1);
}

}  // namespace
}  // namespace varnel
