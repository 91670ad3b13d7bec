// A private scheduler that asks who the user is before it takes a job, and
// refusals of each kind: the spooler names the cause, and a Set or Release
// asks for the password once, on one connection.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <thread>

#include "printer/command_stream.h"
#include "printer/cups_spooler.h"
#include "printer/private_cups.h"
#include "printer/sample_watermark.h"
#include "printer/send_documents.h"

namespace varnel {
namespace {

using namespace std::chrono_literals;
using fixture::JobAccess;
using fixture::PrivateCups;
using fixture::ThrowawayUser;
using testing_values::kThreeSyllables;
using testing_values::Watermark;

// Seven documents: the reset, five watermarks, the layout.
std::vector<std::string> FullSet() {
  SetInputs in;
  in.layout = {2, 1, 0, 2, 1, 0, 10};
  for (int k = 0; k < kSlotCount; ++k) in.watermarks[k] = Watermark(kThreeSyllables);
  return SetDocuments(in);
}

// Answers with fixed credentials (none when `user` is empty) and records the
// questions.
class ScriptedPasswords : public PasswordSource {
 public:
  ScriptedPasswords(std::string user, std::string password, std::chrono::milliseconds think = 0ms)
      : user_(std::move(user)), password_(std::move(password)), think_(think) {}
  bool Ask(const std::string& host, bool refused, std::string& user,
           std::string& password) override {
    questions.push_back({host, refused});
    std::this_thread::sleep_for(think_);  // a user taking their time
    if (user_.empty() || refused) return false;
    user = user_;
    password = password_;
    return true;
  }
  struct Question {
    std::string host;
    bool refused;
  };
  std::vector<Question> questions;

 private:
  std::string user_, password_;
  std::chrono::milliseconds think_;
};

class CupsPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!user_.made()) GTEST_SKIP() << user_.why_not();
    ASSERT_TRUE(cups_.Start(true, JobAccess::kPassword)) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue("alpha")) << cups_.error();
  }
  ThrowawayUser user_;
  PrivateCups cups_;
};

// One question for all seven documents, the user name given in the answer,
// every document delivered; the scheduler's own record names the user.
TEST_F(CupsPassword, OnePasswordDeliversEveryDocumentOfASet) {
  auto passwords = std::make_shared<ScriptedPasswords>(user_.name(), user_.password());
  CupsSpooler spooler(CupsAccess{"", false, passwords});
  EXPECT_EQ(SendDocuments(spooler, "alpha", FullSet()), Delivery::Completed()) << cups_.ErrorLog();
  EXPECT_EQ(cups_.WaitForJobs("alpha", 7), FullSet());
  ASSERT_EQ(passwords->questions.size(), 1u);
  EXPECT_FALSE(passwords->questions[0].refused);
  EXPECT_EQ(passwords->questions[0].host, "127.0.0.1");
  std::string jobs;
  ASSERT_EQ(fixture::RunProgram({"lpstat", "-h", cups_.server(), "-W", "completed", "-o"}, &jobs),
            0);
  EXPECT_NE(jobs.find(user_.name()), std::string::npos) << jobs;
}

// The user named beforehand (as -U does) is the one whose password is asked.
TEST_F(CupsPassword, TheNamedUserIsAskedFor) {
  auto passwords = std::make_shared<ScriptedPasswords>("", "");
  struct Keep : PasswordSource {
    std::string seen, secret;
    bool Ask(const std::string&, bool refused, std::string& user, std::string& password) override {
      if (refused) return false;
      seen = user;
      password = secret;
      return true;
    }
  };
  auto keep = std::make_shared<Keep>();
  keep->secret = user_.password();
  CupsSpooler spooler(CupsAccess{user_.name(), false, keep});
  EXPECT_EQ(SendDocuments(spooler, "alpha", ReleaseDocuments()), Delivery::Completed());
  EXPECT_EQ(keep->seen, user_.name());
}

// Refusals about who the user is: a wrong password is refused (asked again
// once, told it was refused), no answer or no one to ask says the server asks
// for authentication; one question at most for the seven documents then, and
// nothing is left in the queue.
TEST_F(CupsPassword, RefusalsNameTheirCause) {
  struct Case {
    const char* what;
    std::shared_ptr<ScriptedPasswords> passwords;
    FailureReason reason;
    std::size_t questions;
  };
  const std::vector<Case> cases = {
      {"wrong password", std::make_shared<ScriptedPasswords>(user_.name(), "not it"),
       FailureReason::kAuthRefused, 2},
      {"no answer", std::make_shared<ScriptedPasswords>("", ""), FailureReason::kAuthRequired, 1},
      {"no one to ask", nullptr, FailureReason::kAuthRequired, 0},
  };
  for (const Case& c : cases) {
    CupsSpooler spooler(CupsAccess{"", false, c.passwords});
    EXPECT_EQ(SendDocuments(spooler, "alpha", FullSet()), Delivery::Failed(c.reason)) << c.what;
    if (c.passwords) {
      ASSERT_EQ(c.passwords->questions.size(), c.questions) << c.what;
      EXPECT_EQ(c.passwords->questions.back().refused, c.questions == 2) << c.what;
    }
  }
  EXPECT_EQ(cups_.UnfinishedJobs(), 0);
  EXPECT_TRUE(cups_.WaitForJobs("alpha", 0, 300ms).empty());
}

// Over the scheduler's local socket the user is known without a question:
// libcups' local credentials work as they always do, before any password.
TEST_F(CupsPassword, LocalCredentialsNeedNoPassword) {
  fixture::UseCupsServer(cups_.socket(), "");
  auto passwords = std::make_shared<ScriptedPasswords>(user_.name(), user_.password());
  // As the login user (an earlier answer on this thread may have named another).
  CupsSpooler spooler(CupsAccess{getpwuid(getuid())->pw_name, false, passwords});
  EXPECT_EQ(SendDocuments(spooler, "alpha", FullSet()), Delivery::Completed()) << cups_.ErrorLog();
  EXPECT_TRUE(passwords->questions.empty());
  EXPECT_EQ(cups_.WaitForJobs("alpha", 7).size(), 7u);
}

// The time the user takes to answer is not the server's: a Set still
// completes when the answer came after its whole budget.
TEST_F(CupsPassword, TheTimeSpentAskingDoesNotCount) {
  auto passwords = std::make_shared<ScriptedPasswords>(user_.name(), user_.password(), 6s);
  CupsSpooler spooler(CupsAccess{"", false, passwords});
  EXPECT_EQ(SendDocuments(spooler, "alpha", FullSet(), 5s), Delivery::Completed());
  EXPECT_EQ(cups_.WaitForJobs("alpha", 7).size(), 7u);
}

// A policy that lets the user in but denies them jobs: forbidden, not "not
// running" nor a password refused.
TEST(CupsPolicy, AUserTheServerDeniesJobsIsForbidden) {
  ThrowawayUser user;
  if (!user.made()) GTEST_SKIP() << user.why_not();
  PrivateCups cups;
  ASSERT_TRUE(cups.Start(true, JobAccess::kDenied)) << cups.error();
  ASSERT_TRUE(cups.AddQueue("alpha")) << cups.error();
  auto passwords = std::make_shared<ScriptedPasswords>(user.name(), user.password());
  CupsSpooler spooler(CupsAccess{"", false, passwords});
  EXPECT_EQ(SendDocuments(spooler, "alpha", FullSet()), Delivery::Failed(FailureReason::kForbidden))
      << cups.ErrorLog();
  EXPECT_EQ(passwords->questions.size(), 1u);
  EXPECT_EQ(cups.UnfinishedJobs(), 0);
}

// An encrypted connection to the scheduler (its own certificate, trusted on
// first use as libcups does) delivers.
TEST(CupsEncryption, AnEncryptedConnectionDelivers) {
  PrivateCups cups;
  ASSERT_TRUE(cups.Start()) << cups.error();
  ASSERT_TRUE(cups.AddQueue("alpha")) << cups.error();
  CupsSpooler spooler(CupsAccess{"", true, nullptr});
  EXPECT_EQ(SendDocuments(spooler, "alpha", ReleaseDocuments()), Delivery::Completed())
      << cups.ErrorLog();
  EXPECT_EQ(cups.WaitForJobs("alpha", 1).size(), 1u);
}

TEST(CupsEncryption, AServerWithoutEncryptionIsNotUsedInTheClear) {
  fixture::ClearOnlyServer server;
  fixture::UseCupsServer("127.0.0.1:" + std::to_string(server.port()), "");
  CupsSpooler spooler(CupsAccess{"", true, nullptr});
  EXPECT_EQ(SendDocuments(spooler, "alpha", ReleaseDocuments(), 5s),
            Delivery::Failed(FailureReason::kNoEncryption));
}

}  // namespace
}  // namespace varnel
