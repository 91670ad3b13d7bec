// Raw jobs through a real, private CUPS scheduler, checked on the bytes its
// socket printers received.
#include "printer/cups_spooler.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "printer/command_stream.h"
#include "printer/printer_list.h"
#include "printer/private_cups.h"
#include "printer/state_reasons.h"
#include "printer/sample_watermark.h"
#include "printer/send_documents.h"

namespace varnel {
namespace {

using namespace std::chrono_literals;
using fixture::PrivateCups;

const std::string kEsc = "\x1b";
using testing_values::kThreeSyllables;
using testing_values::Watermark;

SetInputs WorkedExample() {
  SetInputs in;
  in.layout = {2, 1, 0, 2, 1, 0, 10};
  in.watermarks[0] = Watermark(kThreeSyllables);
  return in;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scheduler with the queues "alpha" and "beta", "beta" the default.
class CupsQueues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups_.Start()) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue("alpha")) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue("beta")) << cups_.error();
    ASSERT_TRUE(cups_.SetDefault("beta")) << cups_.error();
  }

  // Job control files of the scheduler that hold `text`.
  int ControlFilesWith(const std::string& text) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(cups_.dir() + "/spool")) {
      if (e.path().filename().string().rfind("c", 0) != 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      if (s.str().find(text) != std::string::npos) ++n;
    }
    return n;
  }

  PrivateCups cups_;
  CupsSpooler spooler_;
};

TEST_F(CupsQueues, ReleaseSendsTheResetStreamAlone) {
  EXPECT_TRUE(SendDocuments(spooler_, "alpha", ReleaseDocuments()));
  EXPECT_EQ(cups_.WaitForJobs("alpha", 1), std::vector<std::string>{ResetStream()});
  EXPECT_TRUE(cups_.WaitForJobs("beta", 0, 0ms).empty());
}

TEST_F(CupsQueues, SetWorkedExampleByteForByte) {
  EXPECT_TRUE(SendDocuments(spooler_, "beta", SetDocuments(WorkedExample())));
  const std::vector<std::string> jobs = cups_.WaitForJobs("beta", 3);
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0], kEsc + "+7;0;0;0;0*" + kEsc + "+8;0;0*" + kEsc + "+3;3K");
  EXPECT_EQ(jobs[1], kEsc + "+7;4;1;0;2*" + kEsc + "+8;1;10*");
  EXPECT_EQ(jobs[2], kEsc + "+4;1;1;20;100;45;30;0;0;0;6K" + kThreeSyllables);
  EXPECT_EQ(jobs[2].size(), 35u);
}

TEST_F(CupsQueues, EveryDocumentIsARawJobNamedHalveyCommand) {
  EXPECT_TRUE(SendDocuments(spooler_, "alpha", SetDocuments(WorkedExample())));
  ASSERT_EQ(cups_.WaitForJobs("alpha", 3).size(), 3u);
  EXPECT_EQ(ControlFilesWith("Halvey Command"), 3);
  EXPECT_EQ(ControlFilesWith("application/vnd.cups-raw"), 3);
}

TEST_F(CupsQueues, SetWithAllSlotsNoneSendsTwoDocuments) {
  SetInputs in = WorkedExample();
  in.watermarks[0].m_nSelection = 0;
  EXPECT_TRUE(SendDocuments(spooler_, "alpha", SetDocuments(in)));
  EXPECT_EQ(cups_.WaitForJobs("alpha", 2),
            (std::vector<std::string>{ResetStream(), kEsc + "+7;4;1;0;2*" + kEsc + "+8;1;10*"}));
}

TEST_F(CupsQueues, NegativeAngleAndLongHangulText) {
  SetInputs in = WorkedExample();
  in.watermarks[0].m_values.angle = -30;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "\xc7\xd1";  // 한
  in.watermarks[3] = Watermark(ten);
  in.first_page_only[3] = 1;
  EXPECT_TRUE(SendDocuments(spooler_, "alpha", SetDocuments(in)));
  const std::vector<std::string> jobs = cups_.WaitForJobs("alpha", 4);
  ASSERT_EQ(jobs.size(), 4u);
  EXPECT_EQ(jobs[2], kEsc + "+4;1;1;20;100;-30;30;0;0;0;6K" + kThreeSyllables);
  EXPECT_EQ(jobs[3], kEsc + "+4;4;0;20;100;45;30;0;0;0;20K" + ten);
}

TEST_F(CupsQueues, SevenDocumentsArriveInOrder) {
  SetInputs in = WorkedExample();
  for (int k = 0; k < kSlotCount; ++k) in.watermarks[k] = Watermark(std::string(k + 1, 'a' + k));
  const std::vector<std::string> docs = SetDocuments(in);
  ASSERT_EQ(docs.size(), 7u);
  EXPECT_TRUE(SendDocuments(spooler_, "beta", docs));
  EXPECT_EQ(cups_.WaitForJobs("beta", 7), docs);
}

TEST_F(CupsQueues, AnEmptyByteStringStillMakesAJob) {
  EXPECT_TRUE(spooler_.SendRawJob("alpha", "", 0, Clock::now() + 10s));
  // One job, which ends without a byte for the printer.
  EXPECT_EQ(ControlFilesWith("Halvey Command"), 1);
  for (const std::string& job : cups_.WaitForJobs("alpha", 0, 2s)) EXPECT_EQ(job, "");
  EXPECT_EQ(cups_.UnfinishedJobs(), 0);
  // The queue goes on taking jobs.
  EXPECT_TRUE(spooler_.SendRawJob("alpha", "x", 1, Clock::now() + 10s));
  const std::vector<std::string> jobs = cups_.WaitForJobs("alpha", 1);
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back(), "x");
}

TEST_F(CupsQueues, EnumeratesTheQueuesWithTheDefault) {
  EXPECT_EQ(spooler_.EnumPrinters(Clock::now() + 10s),
            (std::vector<PrinterInfo>{{"alpha", false}, {"beta", true}}));
}

TEST_F(CupsQueues, ComboListsBothWithTheSecondSelected) {
  CPrinterList list(std::make_shared<CupsSpooler>());  // the real spooler
  QComboBox combo;
  combo.addItem("test");
  EXPECT_EQ(list.FillCombo(&combo), 2);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "alpha");
  EXPECT_EQ(combo.itemText(1), "beta");
  EXPECT_EQ(combo.currentIndex(), 1);
}

// A name the scheduler does not know, the template's item, a queue removed
// after the list was read: no such printer; no printer at all: nothing sent.
TEST_F(CupsQueues, UnknownPrinterFailsWithoutAJob) {
  ASSERT_TRUE(cups_.AddQueue("gone")) << cups_.error();
  ASSERT_TRUE(cups_.Run({"lpadmin", "-x", "gone"})) << cups_.error();
  const Delivery noSuchPrinter = Delivery::Failed(FailureReason::kNoSuchPrinter);
  EXPECT_EQ(SendDocuments(spooler_, "gamma", SetDocuments(WorkedExample())), noSuchPrinter);
  EXPECT_EQ(SendDocuments(spooler_, "test", ReleaseDocuments()), noSuchPrinter);
  EXPECT_EQ(SendDocuments(spooler_, "gone", ReleaseDocuments()), noSuchPrinter);
  EXPECT_EQ(SendDocuments(spooler_, "", ReleaseDocuments()),
            Delivery::Failed(FailureReason::kNoPrinter));
  EXPECT_EQ(cups_.UnfinishedJobs(), 0);
  EXPECT_EQ(ControlFilesWith("Halvey Command"), 0);
}

// Completed means the scheduler has finished every job, not only taken it.
TEST_F(CupsQueues, CompletedWhenTheSchedulerHasFinishedEveryJob) {
  SetInputs in = WorkedExample();
  for (int k = 0; k < kSlotCount; ++k) in.watermarks[k] = Watermark(std::string(k + 1, 'a' + k));
  EXPECT_EQ(SendDocuments(spooler_, "beta", SetDocuments(in)), Delivery::Completed());
  EXPECT_EQ(cups_.UnfinishedJobs(), 0);
  EXPECT_EQ(cups_.WaitForJobs("beta", 7), SetDocuments(in));
}

// A device that refuses connections: the scheduler takes the jobs and keeps
// trying; at the deadline they wait in the queue, and they print once the
// device listens.
TEST_F(CupsQueues, ADeviceThatRefusesConnectionsLeavesTheJobsWaitingUntilItListens) {
  ASSERT_TRUE(cups_.AddQueue("offline", false)) << cups_.error();
  const auto start = Clock::now();
  const Delivery d = SendDocuments(spooler_, "offline", SetDocuments(WorkedExample()), 2000ms);
  EXPECT_GE(SecondsSince(start), 1.9);
  EXPECT_LT(SecondsSince(start), 3.0);
  EXPECT_TRUE(d.waiting());
  RecordProperty("queue_reasons", StateReasonsText(d.queue_reasons, Wording::kEnglish));
  EXPECT_EQ(cups_.UnfinishedJobs(), 3);
  ASSERT_TRUE(cups_.StartDevice("offline")) << cups_.error();
  EXPECT_EQ(cups_.WaitForJobs("offline", 3, 60s), SetDocuments(WorkedExample()));
}

// A stopped queue that accepts jobs holds them: waiting, said at once with
// the queue's state rather than after the whole deadline; resumed, it prints.
TEST_F(CupsQueues, AStoppedQueueKeepsTheJobsAndSaysSoAtOnce) {
  ASSERT_TRUE(cups_.Run({"cupsdisable", "alpha"})) << cups_.error();
  const auto start = Clock::now();
  EXPECT_EQ(SendDocuments(spooler_, "alpha", ReleaseDocuments()), Delivery::Waiting({"paused"}));
  EXPECT_LT(SecondsSince(start), 2.0);
  EXPECT_EQ(cups_.UnfinishedJobs(), 1);
  ASSERT_TRUE(cups_.Run({"cupsenable", "alpha"})) << cups_.error();
  EXPECT_EQ(cups_.WaitForJobs("alpha", 1), std::vector<std::string>{ResetStream()});
}

// A job cancelled while Set waits for it ends the wait as a failure.
TEST_F(CupsQueues, AJobCancelledWhileWaitingFails) {
  ASSERT_TRUE(cups_.AddQueue("offline", false)) << cups_.error();
  Delivery d;
  std::thread send([&] { d = SendDocuments(spooler_, "offline", ReleaseDocuments(), 20s); });
  for (auto until = Clock::now() + 10s; cups_.UnfinishedJobs() < 1 && Clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  const bool cancelled = cups_.Run({"cancel", "-a", "offline"});
  const auto start = Clock::now();
  send.join();
  ASSERT_TRUE(cancelled) << cups_.error();
  EXPECT_EQ(d, Delivery::Failed(FailureReason::kJobStopped));
  EXPECT_LT(SecondsSince(start), 5.0);
}

// A queue whose printer fails and whose policy aborts the job: the send fails
// as soon as the job is aborted, long before its deadline.
TEST_F(CupsQueues, AnAbortedJobFailsAtOnce) {
  ASSERT_TRUE(cups_.AddAbortingQueue("broken")) << cups_.error();
  const auto start = Clock::now();
  const Delivery d = SendDocuments(spooler_, "broken", ReleaseDocuments(), 20s);
  EXPECT_EQ(d, Delivery::Failed(FailureReason::kJobStopped));
  EXPECT_LT(SecondsSince(start), 10.0);
  EXPECT_EQ(cups_.UnfinishedJobs("broken"), 0);
}

// The scheduler gone once it took every job: the jobs are in its queue, so
// they wait; nothing says they failed.
TEST_F(CupsQueues, TheSchedulerGoneAfterTakingTheJobsLeavesThemWaiting) {
  struct StopsBeforeTheWait : CupsSpooler {
    PrivateCups* cups = nullptr;
    Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                       Deadline deadline) override {
      cups->Stop();
      return CupsSpooler::AwaitJobs(printer, jobs, deadline);
    }
  } spooler;
  spooler.cups = &cups_;
  const auto start = Clock::now();
  EXPECT_TRUE(SendDocuments(spooler, "alpha", ReleaseDocuments(), 3s).waiting());
  EXPECT_LT(SecondsSince(start), 4.0);
}

// Queue names beyond ASCII (Latin-1, Hangul) are listed, kept beside their
// rows and get their jobs under their own names.
TEST_F(CupsQueues, QueuesNamedBeyondAsciiGetTheirJobs) {
  for (const std::string name : {"B\xc3\xbcro", "\xec\x82\xac\xeb\xac\xb4\xec\x8b\xa4"}) {
    ASSERT_TRUE(cups_.AddQueue(name)) << cups_.error();
    CPrinterList list(std::make_shared<CupsSpooler>());
    QComboBox combo;
    ASSERT_EQ(list.FillCombo(&combo, name), 3) << name;
    EXPECT_EQ(combo.currentText(), QString::fromStdString(name));
    ASSERT_EQ(CPrinterList::ChosenQueue(&combo), name);
    EXPECT_EQ(SendDocuments(spooler_, name, ReleaseDocuments()), Delivery::Completed()) << name;
    EXPECT_EQ(cups_.WaitForJobs(name, 1), std::vector<std::string>{ResetStream()}) << name;
    ASSERT_TRUE(cups_.Run({"lpadmin", "-x", name})) << cups_.error();
  }
}

TEST_F(CupsQueues, UnsafeNamesNeverReachTheScheduler) {
  const std::string marker = cups_.dir() + "/touched";
  for (const std::string& name :
       {"alpha; touch " + marker, std::string("$(touch ") + marker + ")", std::string("../alpha"),
        std::string("alpha beta"), std::string("alpha?x=1"), std::string("al\npha"),
        std::string("alpha#"), std::string(200, 'a')}) {
    EXPECT_FALSE(spooler_.SendRawJob(name, "x", 1, Clock::now() + 5s)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(ControlFilesWith("Halvey Command"), 0);
  EXPECT_TRUE(cups_.WaitForJobs("alpha", 0, 0ms).empty());
}

TEST_F(CupsQueues, RejectingQueueFailsAndLeavesNothing) {
  ASSERT_TRUE(cups_.RejectJobs("alpha")) << cups_.error();
  EXPECT_EQ(SendDocuments(spooler_, "alpha", SetDocuments(WorkedExample())),
            Delivery::Failed(FailureReason::kNotAccepting));
  EXPECT_EQ(cups_.UnfinishedJobs(), 0);
  EXPECT_TRUE(cups_.WaitForJobs("alpha", 0, 300ms).empty());
  // The other queue still works.
  EXPECT_TRUE(SendDocuments(spooler_, "beta", ReleaseDocuments()));
  EXPECT_EQ(cups_.WaitForJobs("beta", 1).size(), 1u);
}

TEST_F(CupsQueues, StoppedSchedulerFailsAtOnce) {
  cups_.Stop();
  const auto start = Clock::now();
  EXPECT_EQ(SendDocuments(spooler_, "alpha", SetDocuments(WorkedExample())),
            Delivery::Failed(FailureReason::kNoScheduler));
  EXPECT_TRUE(spooler_.EnumPrinters(Clock::now() + 10s).empty());
  EXPECT_LT(SecondsSince(start), 2.0);
}

// A scheduler that keeps no job history forgets each job once it is done: a
// job it no longer knows counts as delivered.
TEST(CupsNoJobHistory, ForgottenJobsCountAsCompleted) {
  PrivateCups cups;
  ASSERT_TRUE(cups.Start(false)) << cups.error();
  ASSERT_TRUE(cups.AddQueue("alpha")) << cups.error();
  CupsSpooler spooler;
  EXPECT_EQ(SendDocuments(spooler, "alpha", SetDocuments(WorkedExample())), Delivery::Completed());
  EXPECT_EQ(cups.WaitForJobs("alpha", 3), SetDocuments(WorkedExample()));
}

TEST(CupsNoPrinter, EmptyListAndTheComboKeepsTest) {
  PrivateCups cups;
  ASSERT_TRUE(cups.Start()) << cups.error();
  CupsSpooler spooler;
  EXPECT_TRUE(spooler.EnumPrinters(Clock::now() + 10s).empty());
  CPrinterList list(std::make_shared<CupsSpooler>());
  QComboBox combo;
  combo.addItem("test");
  EXPECT_EQ(list.FillCombo(&combo), 0);
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), "test");
  EXPECT_EQ(SendDocuments(spooler, "test", ReleaseDocuments()),
            Delivery::Failed(FailureReason::kNoSuchPrinter));
}

// A server that takes the connection and never answers: the whole Set ends
// by its deadline, not once per document, and reports failure; so does a
// connection that must be encrypted, whose upgrade gets no answer either.
TEST(CupsHungServer, SetEndsByItsDeadline) {
  fixture::SilentServer silent;
  fixture::UseCupsServer("127.0.0.1:" + std::to_string(silent.port()), "");
  SetInputs in = WorkedExample();
  for (int k = 0; k < kSlotCount; ++k) in.watermarks[k] = Watermark(kThreeSyllables);
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "as configured");
    CupsSpooler spooler(CupsAccess{"", encrypt, nullptr});
    const auto start = Clock::now();
    EXPECT_EQ(SendDocuments(spooler, "alpha", SetDocuments(in), 1500ms),
              Delivery::Failed(FailureReason::kNoAnswer));
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 1.4);
    EXPECT_LT(seconds, 3.0);  // the budget plus one clean-up grace
  }
}

TEST(CupsHungServer, EnumerationEndsByItsDeadline) {
  fixture::SilentServer silent;
  fixture::UseCupsServer("127.0.0.1:" + std::to_string(silent.port()), "");
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "as configured");
    CupsSpooler spooler(CupsAccess{"", encrypt, nullptr});
    const auto start = Clock::now();
    const PrinterListing listing = spooler.ListPrinters(Clock::now() + 1s);
    EXPECT_TRUE(listing.printers.empty());
    EXPECT_EQ(listing.failure, FailureReason::kNoAnswer);
    EXPECT_LT(SecondsSince(start), 2.0);
  }
}

TEST(CupsNoServer, NothingListensFailsAtOnce) {
  fixture::UseCupsServer("127.0.0.1:" + std::to_string(fixture::FreePort()), "");
  CupsSpooler spooler;
  const auto start = Clock::now();
  EXPECT_EQ(SendDocuments(spooler, "alpha", ReleaseDocuments()),
            Delivery::Failed(FailureReason::kNoScheduler));
  EXPECT_TRUE(spooler.EnumPrinters(Clock::now() + 10s).empty());
  EXPECT_LT(SecondsSince(start), 2.0);
}

}  // namespace
}  // namespace varnel
