#include "send_documents.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "memory_spooler.h"

namespace varnel {
namespace {

using std::chrono::milliseconds;

const std::vector<std::string> kDocs = {"first", "", "third"};

MemorySpooler TwoPrinters() {
  return MemorySpooler({{"alpha", false}, {"beta", true}});
}

TEST(SendDocuments, SendsEveryDocumentInOrderAsItsOwnJob) {
  MemorySpooler spooler = TwoPrinters();
  EXPECT_TRUE(SendDocuments(spooler, "beta", kDocs));
  ASSERT_EQ(spooler.jobs().size(), 3u);
  for (size_t i = 0; i < kDocs.size(); ++i) {
    EXPECT_EQ(spooler.jobs()[i].printer, "beta");
    EXPECT_EQ(spooler.jobs()[i].bytes, kDocs[i]);
  }
}

TEST(SendDocuments, OneFailureIsReportedButTheRestStillGo) {
  for (int failing = 0; failing < 3; ++failing) {
    MemorySpooler spooler = TwoPrinters();
    spooler.FailCall(failing);
    EXPECT_FALSE(SendDocuments(spooler, "alpha", kDocs)) << failing;
    EXPECT_EQ(spooler.calls(), 3) << failing;
    EXPECT_EQ(spooler.jobs().size(), 2u) << failing;
  }
}

TEST(SendDocuments, UnknownOrRejectingPrinterFails) {
  MemorySpooler spooler = TwoPrinters();
  EXPECT_FALSE(SendDocuments(spooler, "gamma", kDocs));
  spooler.Reject("alpha");
  EXPECT_FALSE(SendDocuments(spooler, "alpha", kDocs));
  EXPECT_TRUE(spooler.jobs().empty());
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
  EXPECT_TRUE(SendDocuments(spooler, "alpha", {}));
  EXPECT_EQ(spooler.calls(), 0);
}

// UTF-8 source text to code page 949 bytes, by the C library, as a check
// independent of the literals in the code.
std::string ToCp949(const std::string& utf8) {
  iconv_t cd = iconv_open("UHC", "UTF-8");  // the C library's name for the Windows code page 949
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = utf8, out(utf8.size() * 2, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  EXPECT_NE(iconv(cd, &src, &src_left, &dst, &dst_left), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

TEST(ResultMessage, ConfirmsOnlyWhenEverythingWasSent) {
  EXPECT_EQ(SetResultMessage(true, "lp1"), ToCp949("프린터 설정이 변경되었습니다."));
  EXPECT_EQ(ReleaseResultMessage(true, "lp1"), ToCp949("프린터 설정이 초기화되었습니다."));
  const std::string failed = ToCp949("프린터(lp1)에 설정을 보내지 못했습니다.");
  EXPECT_EQ(SetResultMessage(false, "lp1"), failed);
  EXPECT_EQ(ReleaseResultMessage(false, "lp1"), failed);
}

TEST(ResultMessage, NamesThePrinterAsGiven) {
  EXPECT_EQ(SetResultMessage(false, ""), ToCp949("프린터()에 설정을 보내지 못했습니다."));
  const std::string cp949_name = ToCp949("사무실");
  EXPECT_EQ(SetResultMessage(false, cp949_name),
            ToCp949("프린터(사무실)에 설정을 보내지 못했습니다."));
}

}  // namespace
}  // namespace varnel
