// The program as shipped, on its own CUPS spooler: a private scheduler's
// queues fill the printer combo, Set and Release reach the chosen queue's
// printer as the documented bytes, and each outcome of the jobs gets its own
// message.
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>

#include "dialog/combo_box.h"
#include "dialog/test_seam.h"
#include "printer/command_stream.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"
#include "app/wizard_fixture.h"

namespace {

using namespace std::chrono_literals;
using apptest::WizardTest;

class CupsWizardTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    m_useProgramSpooler = true;
    ASSERT_TRUE(m_cups.Start()) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("alpha")) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("beta")) << m_cups.error();
    ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
  }

  // Runs the dialog and presses Set once, with a send budget of `budget`;
  // `fault` runs in the dialog just before. Returns the one message shown.
  std::string SetOnce(const std::function<void()>& fault = {},
                      std::chrono::milliseconds budget = 10s) {
    Run([&](CWizardDlg& d) {
      d.m_printerList.SetSendBudget(budget);
      if (fault) fault();
      d.GetPushButton(res::wizard::kSet)->click();
    });
    const auto& shown = dlg::TestSeam::Messages();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? "" : shown.back().text.toStdString();
  }

 public:
  varnel::fixture::PrivateCups m_cups;
};

TEST_F(CupsWizardTest, SetAndReleaseReachTheChosenPrinter) {
  WriteIni("[LAYOUT]\r\nPAGECOUNT=1\r\nBINDCHK=1\r\nBINDSIZE=12\r\nBINDDIR=1\r\n");
  Run([](CWizardDlg& d) {
    dlg::ComboBox* combo = d.m_layoutPage.GetComboBox(res::layout::kPrinter);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetWindowText(), "beta");
    d.GetPushButton(res::wizard::kSet)->click();
    combo->SetCurSel(0);  // "alpha"
    d.GetPushButton(res::wizard::kRelease)->click();
  });

  EXPECT_EQ(m_cups.WaitForJobs("beta", 2),
            (std::vector<std::string>{varnel::ResetStream(), "\x1b+7;2;0;0;0*\x1b+8;2;12*"}));
  EXPECT_EQ(m_cups.WaitForJobs("alpha", 1), (std::vector<std::string>{varnel::ResetStream()}));
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("프린터 설정이 변경되었습니다."));
  EXPECT_EQ(shown[1].text, QString::fromUtf8("프린터 설정이 초기화되었습니다."));
}

const std::string kFailed = "프린터(beta)에 설정을 보내지 못했습니다.\n";
const std::string kWaitingHead =
    "설정이 프린터(beta)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.\n대기열 상태: ";

// A device that refuses connections: at the deadline the third message with
// the queue's state in our words only; the jobs stay in the queue and print
// once it listens.
TEST_F(CupsWizardTest, ADeviceThatRefusesConnectionsGetsTheWaitingMessage) {
  ASSERT_TRUE(m_cups.Run({"/usr/sbin/lpadmin", "-x", "beta"})) << m_cups.error();
  ASSERT_TRUE(m_cups.AddQueue("beta", false)) << m_cups.error();
  ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
  // The scheduler gives no reason, only its English message, which the user
  // does not get: a state line would be in Korean.
  const std::string shown = SetOnce({}, 2s);
  const std::string waiting = kWaitingHead.substr(0, kWaitingHead.find('\n'));
  ASSERT_EQ(shown.substr(0, waiting.size()), waiting) << shown;
  const std::string rest = shown.substr(waiting.size());
  EXPECT_TRUE(std::none_of(rest.begin(), rest.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c));
  })) << rest;
  EXPECT_EQ(m_cups.UnfinishedJobs(), 2);
  ASSERT_TRUE(m_cups.StartDevice("beta")) << m_cups.error();
  EXPECT_EQ(m_cups.WaitForJobs("beta", 2, 60s).size(), 2u);
}

// A queue whose printer fails and whose policy aborts the job: the failure
// message with its reason as soon as the job is aborted, not at the deadline.
TEST_F(CupsWizardTest, AnAbortedJobGetsTheFailureMessageAtOnce) {
  ASSERT_TRUE(m_cups.Run({"/usr/sbin/lpadmin", "-x", "beta"})) << m_cups.error();
  ASSERT_TRUE(m_cups.AddAbortingQueue("beta")) << m_cups.error();
  ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SetOnce({}, 20s), kFailed + "작업이 중단되었거나 취소되었습니다.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
}

TEST_F(CupsWizardTest, AStoppedQueueGetsTheWaitingMessageAtOnce) {
  ASSERT_TRUE(m_cups.Run({"/usr/sbin/cupsdisable", "beta"})) << m_cups.error();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SetOnce(), kWaitingHead + "일시 중지됨");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(m_cups.UnfinishedJobs(), 2);
}

TEST_F(CupsWizardTest, AQueueRemovedAfterStartIsNoSuchPrinter) {
  EXPECT_EQ(SetOnce([&] {
              ASSERT_TRUE(m_cups.Run({"/usr/sbin/lpadmin", "-x", "beta"}));
            }),
            kFailed + "프린터를 찾을 수 없습니다.");
}

// No scheduler, gone after start or already at start (the combo then keeps
// its template item "test"): the failure says the scheduler is not running.
TEST_F(CupsWizardTest, NoSchedulerSaysSo) {
  EXPECT_EQ(SetOnce([&] { m_cups.Stop(); }), kFailed + "인쇄 스풀러가 실행되고 있지 않습니다.");
  dlg::TestSeam::Reset();
  EXPECT_EQ(SetOnce(),
            "프린터(test)에 설정을 보내지 못했습니다.\n인쇄 스풀러가 실행되고 있지 않습니다.");
}

// Printers but no default: nothing is chosen, and Set asks for a printer.
TEST_F(CupsWizardTest, NoDefaultPrinterAsksForOne) {
  ASSERT_TRUE(m_cups.Run({"/usr/sbin/lpadmin", "-x", "beta"})) << m_cups.error();
  EXPECT_EQ(SetOnce(), "프린터를 선택하십시오.");
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
  EXPECT_TRUE(m_cups.WaitForJobs("alpha", 0, 0ms).empty());
}

TEST_F(CupsWizardTest, ARememberedPrinterThatIsGoneGivesTheDefault) {
  WriteIni("[PRINTER]\r\nNAME=gone\r\n");
  EXPECT_EQ(SetOnce(), "프린터 설정이 변경되었습니다.");
  EXPECT_EQ(m_cups.WaitForJobs("beta", 2).size(), 2u);
}

// Queue names that code page 949 cannot hold (Latin-1) or can (Hangul): the
// jobs go to the queue chosen in the list, under the spooler's own name.
TEST_F(CupsWizardTest, QueuesNamedInLatin1OrHangulGetTheirJobs) {
  for (const std::string name : {"B\xc3\xbcro", "\xec\x82\xac\xeb\xac\xb4\xec\x8b\xa4"}) {
    SCOPED_TRACE(name);
    dlg::TestSeam::Reset();
    WriteIni("");  // no printer remembered from the round before
    ASSERT_TRUE(m_cups.AddQueue(name)) << m_cups.error();
    ASSERT_TRUE(m_cups.SetDefault(name)) << m_cups.error();
    Run([&](CWizardDlg& d) {
      EXPECT_EQ(d.m_layoutPage.GetComboBox(res::layout::kPrinter)->currentText().toStdString(),
                name);
      d.GetPushButton(res::wizard::kRelease)->click();
    });
    ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
    EXPECT_EQ(dlg::TestSeam::Messages()[0].text.toStdString(), "프린터 설정이 초기화되었습니다.");
    EXPECT_EQ(m_cups.WaitForJobs(name, 1), (std::vector<std::string>{varnel::ResetStream()}));
  }
}

}  // namespace
