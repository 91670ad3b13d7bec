#include "printer/send_documents.h"

#include <gtest/gtest.h>

#include "printer/memory_spooler.h"

namespace varnel {
namespace {

using std::chrono::milliseconds;

const std::vector<std::string> kDocs = {"first", "", "third"};

MemorySpooler TwoPrinters() {
  return MemorySpooler({{"alpha", false}, {"beta", true}});
}

TEST(SendDocuments, SendsEveryDocumentInOrderAsItsOwnJob) {
  MemorySpooler spooler = TwoPrinters();
  EXPECT_EQ(SendDocuments(spooler, "beta", kDocs), Delivery::Completed());
  ASSERT_EQ(spooler.jobs().size(), 3u);
  for (size_t i = 0; i < kDocs.size(); ++i) {
    EXPECT_EQ(spooler.jobs()[i].printer, "beta");
    EXPECT_EQ(spooler.jobs()[i].bytes, kDocs[i]);
  }
}

// A document that is not taken makes the whole send fail with the spooler's
// reason (the first one), the later documents are still tried, and nothing is
// waited for: a confirmation would report a failure as success.
TEST(SendDocuments, ADocumentNotTakenFailsWithItsReasonButTheRestStillGo) {
  for (int failing = 0; failing < 3; ++failing) {
    MemorySpooler spooler = TwoPrinters();
    spooler.FailCall(failing);
    EXPECT_EQ(SendDocuments(spooler, "alpha", kDocs), Delivery::Failed(FailureReason::kRefused))
        << failing;
    EXPECT_EQ(spooler.calls(), 3) << failing;
    EXPECT_EQ(spooler.jobs().size(), 2u) << failing;
    EXPECT_TRUE(spooler.awaits().empty()) << failing;
  }
}

TEST(SendDocuments, UnknownOrRejectingPrinterFailsWithItsReason) {
  MemorySpooler spooler = TwoPrinters();
  EXPECT_EQ(SendDocuments(spooler, "gamma", kDocs),
            Delivery::Failed(FailureReason::kNoSuchPrinter));
  spooler.Reject("alpha");
  EXPECT_EQ(SendDocuments(spooler, "alpha", kDocs), Delivery::Failed(FailureReason::kNotAccepting));
  EXPECT_TRUE(spooler.jobs().empty());
}

// Every call of one send, the wait included, runs in one batch of the spooler
// (on CUPS: one connection, one authentication); the next send has its own.
TEST(SendDocuments, OneSendIsOneBatch) {
  MemorySpooler spooler = TwoPrinters();
  ASSERT_EQ(SendDocuments(spooler, "beta", kDocs), Delivery::Completed());
  ASSERT_EQ(SendDocuments(spooler, "alpha", kDocs), Delivery::Completed());
  EXPECT_EQ(spooler.batches(), 2);
  EXPECT_EQ(spooler.call_batches(), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
}

// With no printer chosen nothing at all reaches the spooler.
TEST(SendDocuments, NoPrinterSendsNothing) {
  MemorySpooler spooler({{"", true}});
  EXPECT_EQ(SendDocuments(spooler, "", kDocs), Delivery::Failed(FailureReason::kNoPrinter));
  EXPECT_EQ(spooler.calls(), 0);
}

// Once every job was taken, what the spooler reports about their delivery is
// the outcome; the wait gets the jobs just taken and the same deadline.
TEST(SendDocuments, TheOutcomeOfTakenJobsIsWhatTheSpoolerReportsOfThem) {
  const Delivery reports[] = {Delivery::Completed(), Delivery::Waiting({"paused"}),
                              Delivery::Failed(FailureReason::kJobStopped)};
  for (const Delivery& report : reports) {
    MemorySpooler spooler = TwoPrinters();
    spooler.SetDelivery("beta", report);
    EXPECT_EQ(SendDocuments(spooler, "beta", kDocs), report);
    ASSERT_EQ(spooler.awaits().size(), 1u);
    EXPECT_EQ(spooler.awaits()[0].jobs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(spooler.awaits()[0].deadline, spooler.deadlines()[0]);
  }
}

// One deadline for the whole Set, the budget after its start: given, or the
// ten seconds a user waits at most when the caller gives none.
TEST(SendDocuments, EveryCallSharesOneDeadlineWithinTheBudget) {
  for (const bool byDefault : {false, true}) {
    SCOPED_TRACE(byDefault ? "default budget" : "3 s");
    const milliseconds budget = byDefault ? milliseconds(10000) : milliseconds(3000);
    MemorySpooler spooler = TwoPrinters();
    const Deadline before = Clock::now();
    if (byDefault) {
      SendDocuments(spooler, "alpha", kDocs);
    } else {
      SendDocuments(spooler, "alpha", kDocs, budget);
    }
    const Deadline after = Clock::now();
    ASSERT_EQ(spooler.deadlines().size(), 3u);
    for (Deadline d : spooler.deadlines()) {
      EXPECT_EQ(d, spooler.deadlines()[0]);
      EXPECT_GE(d, before + budget);
      EXPECT_LE(d, after + budget);
    }
  }
}

TEST(SendDocuments, NoDocumentsIsSuccess) {
  MemorySpooler spooler = TwoPrinters();
  EXPECT_EQ(SendDocuments(spooler, "alpha", {}), Delivery::Completed());
  EXPECT_EQ(spooler.calls(), 0);
  EXPECT_TRUE(spooler.awaits().empty());
}

}  // namespace
}  // namespace varnel
