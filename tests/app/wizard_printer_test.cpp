// Set and Release through the main dialog: the bytes each printer job holds,
// the printer they go to and what the user is told.
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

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
// printer did not take it (the confirmation would report a failure as success).
TEST_F(WizardTest, AFailedJobIsReportedInsteadOfConfirmed) {
  m_spooler->Reject("beta");
  Run([](CWizardDlg& d) {
    Click(d, wz::kSet);
    Click(d, wz::kRelease);
  });
  EXPECT_EQ(m_spooler->calls(), 3);  // both Set documents were still tried
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& m : shown) {
    EXPECT_NE(m.text, kSetDone);
    EXPECT_NE(m.text, kReleaseDone);
    EXPECT_TRUE(m.text.contains("beta")) << m.text.toStdString();
  }
}

// Without printers the combo's template item is the name; no spooler takes it.
TEST_F(WizardTest, WithoutPrintersSetNamesTheTemplateItemAndReportsIt) {
  m_spooler = std::make_shared<varnel::MemorySpooler>();
  Run([](CWizardDlg& d) { Click(d, wz::kSet); });
  EXPECT_TRUE(m_spooler->jobs().empty());
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_TRUE(dlg::TestSeam::Messages()[0].text.contains("test"));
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
