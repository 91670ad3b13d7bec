// Set and Release through the main dialog: the bytes each printer job holds,
// the printer they go to and what the user is told.
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/test_seam.h"
#include "printer/command_stream.h"
#include "res/resource_ids.h"
#include "wizard_fixture.h"

namespace {

namespace wz = res::wizard;
using apptest::WizardTest;

// "프린터 설정이 변경되었습니다." and "프린터 설정이 초기화되었습니다."
const QString kSetDone = QString::fromUtf8("프린터 설정이 변경되었습니다.");
const QString kReleaseDone = QString::fromUtf8("프린터 설정이 초기화되었습니다.");
// "가나다" in code page 949.
const std::string kThreeSyllables = "\xb0\xa1\xb3\xaa\xb4\xd9";

std::vector<std::string> JobBytes(const varnel::MemorySpooler& s, const std::string& printer) {
  std::vector<std::string> bytes;
  for (const auto& job : s.jobs()) {
    EXPECT_EQ(job.printer, printer);
    bytes.push_back(job.bytes);
  }
  return bytes;
}

void Click(CWizardDlg& d, int id) {
  d.GetPushButton(id)->click();
}

TEST_F(WizardTest, ReleaseSendsTheResetStreamToTheChosenPrinterAndConfirms) {
  Run([](CWizardDlg& d) { Click(d, wz::kRelease); });
  EXPECT_EQ(JobBytes(*m_spooler, "beta"), (std::vector<std::string>{varnel::ResetStream()}));
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, kReleaseDone);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].type, unsigned{dlg::Mb::Ok});
}

TEST_F(WizardTest, SetWithNothingChosenSendsResetAndAnEmptyLayout) {
  Run([](CWizardDlg& d) { Click(d, wz::kSet); });
  EXPECT_EQ(JobBytes(*m_spooler, "beta"),
            (std::vector<std::string>{varnel::ResetStream(), "\x1b+7;0;0;0;0*\x1b+8;0;0*"}));
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, kSetDone);
}

// Set and Release each read the Layout page back when pressed: a printer picked
// in the combo and layout choices made just before (changes that notify no
// handler) are what the pressed button alone sends, to that printer.
TEST_F(WizardTest, SetAndReleaseEachSendTheChoicesMadeJustBefore) {
  struct Case {
    int button;
    std::vector<std::string> bytes;
  };
  const Case cases[] = {
      {wz::kSet, {varnel::ResetStream(), "\x1b+7;4;1;1;2*\x1b+8;1;12*"}},
      {wz::kRelease, {varnel::ResetStream()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    std::remove(IniPath().c_str());  // each press starts from no settings file
    SetUp();
    Run([&c](CWizardDlg& d) {
      CLayoutPage& page = d.m_layoutPage;
      // The size first: its change notification reads the page back itself.
      page.SetDlgItemText(res::layout::kBindingSize, "12");
      page.GetComboBox(res::layout::kPrinter)->SetCurSel(0);        // "alpha"
      page.GetComboBox(res::layout::kPagesPerSheet)->SetCurSel(2);  // "4"
      page.GetComboBox(res::layout::kPaper)->SetCurSel(2);
      page.CheckDlgButton(res::layout::kBorderNone, 0);
      page.CheckDlgButton(res::layout::kBorderBox, 1);
      page.CheckDlgButton(res::layout::kLineSolid, 0);
      page.CheckDlgButton(res::layout::kLineDotted, 1);
      page.CheckDlgButton(res::layout::kBindingCheck, 1);
      Click(d, c.button);
    });
    EXPECT_EQ(JobBytes(*m_spooler, "alpha"), c.bytes);
  }
}

// A watermark entry chosen on tab 1 at start (from the settings file), its use
// check on and first page only set; Set pressed while tab 3 is shown still
// sends the layout page's four pages per sheet and binding.
TEST_F(WizardTest, SetSendsTheLoadedWatermarkAndTheLayoutPagesValuesFromAWatermarkTab) {
  WriteIni(
      "[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=2\r\nBORDER=1\r\nLINE=0\r\nBINDCHK=1\r\n"
      "BINDSIZE=10\r\nBINDDIR=0\r\nWM1CHK=1\r\n"
      "[WM1]\r\nMSG=" +
      kThreeSyllables +
      "\r\nANGLE=45\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=100\r\nFNTSHD=30\r\nOUTLINE=0\r\n"
      "[TAB1]\r\nONLYPAGECHECK=1\r\nLIST=1\r\nMSG=" +
      kThreeSyllables +
      "\r\nANGLE=45\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=100\r\nFNTSHD=30\r\nOUTLINE="
      "0\r\n");
  Run([](CWizardDlg& d) {
    d.GetTabControl(wz::kTab)->TabBar()->setCurrentIndex(3);
    ASSERT_EQ(d.m_preview.m_nPagesPerSheet, 1);  // the watermark tab's single page
    Click(d, wz::kSet);
  });
  EXPECT_EQ(JobBytes(*m_spooler, "beta"),
            (std::vector<std::string>{varnel::ResetStream(), "\x1b+7;4;1;0;2*\x1b+8;1;10*",
                                      "\x1b+4;1;0;20;100;45;30;0;0;0;6K" + kThreeSyllables}));
}

// An entry renamed in the library dialog is sent by Set under the name every
// list shows, not the one it had when the program started.
TEST_F(WizardTest, SetAfterARenameInTheLibrarySendsTheNewName) {
  WriteIni(
      "[LAYOUT]\r\nWM1CHK=1\r\n[WM1]\r\nMSG=OLD\r\nANGLE=0\r\nXRELPOS=0\r\nYRELPOS=0\r\n"
      "FONT=0\r\nFNTSZ=100\r\nFNTSHD=30\r\nOUTLINE=0\r\n[TAB1]\r\nLIST=1\r\n");
  Run([](CWizardDlg& d) {
    dlg::TestSeam::QueueModal([](dlg::Dialog& library) {
      library.GetListBox(res::wmlib::kList)->setCurrentRow(1);  // the user's click
      QLineEdit* name = library.GetEdit(res::wmlib::kName);
      name->selectAll();
      name->insert("NEWER");
      library.GetButton(res::wmlib::kExit)->click();
    });
    d.m_layoutPage.GetButton(res::layout::kLibrary)->click();
    Click(d, wz::kSet);
  });
  const std::vector<std::string> bytes = JobBytes(*m_spooler, "beta");
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes[2], "\x1b+4;1;1;20;100;0;30;0;0;0;5KNEWER");
}

// A job that does not get through is not confirmed: the user is told which
// printer did not take it and why (the confirmation would report a failure as
// success).
TEST_F(WizardTest, AFailedJobIsReportedInsteadOfConfirmed) {
  m_spooler->Reject("beta");
  Run([](CWizardDlg& d) {
    Click(d, wz::kSet);
    Click(d, wz::kRelease);
  });
  EXPECT_EQ(m_spooler->calls(), 3);  // both Set documents were still tried
  const QString failed = QString::fromUtf8(
      "프린터(beta)에 설정을 보내지 못했습니다.\n프린터 대기열이 작업을 받지 않습니다.");
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& m : shown) EXPECT_EQ(m.text.toStdString(), failed.toStdString());
}

// Jobs the spooler took but has not delivered are neither confirmed nor
// called a failure: they wait in the queue, whose state is given.
TEST_F(WizardTest, JobsLeftInTheQueueGetTheWaitingMessage) {
  m_spooler->SetDelivery("beta", varnel::Delivery::Waiting({"media-jam-error", "toner-low-report"}));
  Run([](CWizardDlg& d) { Click(d, wz::kRelease); });
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text.toStdString(),
            "설정이 프린터(beta)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.\n"
            "대기열 상태: 용지 걸림, 토너 부족");
}

// Without printers the combo's template item is the name; no spooler takes it.
TEST_F(WizardTest, WithoutPrintersSetNamesTheTemplateItemAndReportsIt) {
  m_spooler = std::make_shared<varnel::MemorySpooler>();
  Run([](CWizardDlg& d) { Click(d, wz::kSet); });
  EXPECT_TRUE(m_spooler->jobs().empty());
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text.toStdString(),
            "프린터(test)에 설정을 보내지 못했습니다.\n프린터를 찾을 수 없습니다.");
}

// Printers but no default: nothing is chosen, and Set and Release ask for a
// printer instead of sending to an empty name.
TEST_F(WizardTest, WithNothingChosenSetAndReleaseAskForAPrinterAndSendNothing) {
  m_spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", false}});
  Run([](CWizardDlg& d) {
    ASSERT_EQ(d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetCurSel(), -1);
    Click(d, wz::kSet);
    Click(d, wz::kRelease);
  });
  EXPECT_EQ(m_spooler->calls(), 0);
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& m : shown) EXPECT_EQ(m.text.toStdString(), "프린터를 선택하십시오.");
}

// A spooler whose delivery report waits until the test lets it go.
class HeldSpooler : public varnel::MemorySpooler {
 public:
  using MemorySpooler::MemorySpooler;
  varnel::Delivery AwaitJobs(const std::string& printer, const std::vector<int>& jobs,
                             varnel::Deadline deadline) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = true;
    m_changed.notify_all();
    // Bounded, so that a dialog that blocks its own event loop fails instead of hanging.
    m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
    return MemorySpooler::AwaitJobs(printer, jobs, deadline);
  }
  bool WaitUntilWaiting() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_waiting; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_waiting = false;
  bool m_released = false;
};

// While Set waits for the report the event loop runs (timers fire, the window
// paints), the wait cursor shows, Set, Release and Exit are disabled and the
// close box does not end the run; afterwards all is as before, the focus on
// Set again.
TEST_F(WizardTest, WhileSetWaitsTheDialogRunsWithTheWaitCursorAndNoWayToSendOrLeave) {
  auto held = std::make_shared<HeldSpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  m_spooler = held;
  struct Seen {
    bool timerRan = false;
    bool setEnabled = true, releaseEnabled = true, exitEnabled = true;
    bool waitCursor = false;
  } seen;
  const int result = Run([&](CWizardDlg& d) {
    QTimer::singleShot(0, &d, [&] {
      seen.timerRan = held->WaitUntilWaiting();
      seen.setEnabled = d.GetDlgItem(wz::kSet)->isEnabled();
      seen.releaseEnabled = d.GetDlgItem(wz::kRelease)->isEnabled();
      seen.exitEnabled = d.GetDlgItem(wz::kExit)->isEnabled();
      seen.waitCursor = QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      d.close();  // the close box
      held->Release();
    });
    QApplication::setActiveWindow(&d);
    d.GetPushButton(wz::kSet)->setFocus();
    ASSERT_EQ(d.focusWidget(), d.GetPushButton(wz::kSet));
    Click(d, wz::kSet);
    EXPECT_EQ(d.focusWidget(), d.GetPushButton(wz::kSet)) << "the focus moved on";
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.GetDlgItem(wz::kSet)->isEnabled());
    EXPECT_TRUE(d.GetDlgItem(wz::kRelease)->isEnabled());
    EXPECT_TRUE(d.GetDlgItem(wz::kExit)->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  });
  EXPECT_TRUE(seen.timerRan) << "the event loop did not run during the wait";
  EXPECT_FALSE(seen.setEnabled);
  EXPECT_FALSE(seen.releaseEnabled);
  EXPECT_FALSE(seen.exitEnabled);
  EXPECT_TRUE(seen.waitCursor);
  EXPECT_EQ(result, 77) << "the close box ended the run during the wait";
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, kSetDone);
}

// Queue names are UTF-8 for the spooler while the page reads its combo back
// as code page 949: a Hangul queue name must reach the spooler unchanged.
TEST_F(WizardTest, AQueueWithAHangulNameGetsTheJobsUnderItsOwnName) {
  const std::string office = "\xec\x82\xac\xeb\xac\xb4\xec\x8b\xa4";  // "사무실" in UTF-8
  m_spooler =
      std::make_shared<varnel::MemorySpooler>(std::vector<varnel::PrinterInfo>{{office, true}});
  Run([](CWizardDlg& d) { Click(d, wz::kRelease); });
  EXPECT_EQ(JobBytes(*m_spooler, office), (std::vector<std::string>{varnel::ResetStream()}));
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, kReleaseDone);
}

}  // namespace

namespace {

// Printers listed only once the test lets the list through.
class GatedListSpooler : public varnel::MemorySpooler {
 public:
  using MemorySpooler::MemorySpooler;
  std::vector<varnel::PrinterInfo> EnumPrinters(varnel::Deadline deadline) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_open.wait_until(lock, deadline, [this] { return m_released; });
    return MemorySpooler::EnumPrinters(deadline);
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_open.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_open;
  bool m_released = false;
};

// The window is up before the list; the combo keeps the template's item
// until the list arrives. Set pressed meanwhile waits for it and sends to the
// printer of the preselection rule (here the remembered one), not to the
// template's item, and the combo shows it.
TEST_F(WizardTest, SetPressedBeforeTheListArrivesWaitsForItAndSendsToThePreselectedPrinter) {
  WriteIni("[PRINTER]\r\nNAME=alpha\r\n");
  auto gated = std::make_shared<GatedListSpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  m_spooler = gated;
  m_waitForPrinterList = false;
  std::string comboBefore, comboAfter;
  bool listedBefore = true;
  Run([&](CWizardDlg& d) {
    listedBefore = d.m_printerList.listed();
    comboBefore = d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetWindowText();
    // Runs in Set's wait: the list comes while Set is already pressed.
    QTimer::singleShot(0, &d, [&] { gated->Release(); });
    Click(d, wz::kSet);
    comboAfter = d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetWindowText();
  });
  EXPECT_FALSE(listedBefore) << "the window waited for the list";
  EXPECT_EQ(comboBefore, "test");
  EXPECT_EQ(comboAfter, "alpha");
  ASSERT_EQ(m_spooler->jobs().size(), 2u);
  EXPECT_EQ(m_spooler->jobs()[0].printer, "alpha");
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, kSetDone);
}

}  // namespace
