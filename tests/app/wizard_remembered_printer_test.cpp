// The printer chosen last: kept as the spooler's own queue name in [PRINTER]
// NAME, written only once the user chose a printer or sent to one, selected at
// the next start while the spooler still lists it.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <string_view>

#include "app/wizard_fixture.h"
#include "dialog/combo_box.h"
#include "dialog/test_seam.h"
#include "res/resource_ids.h"
#include "support/utf16_bytes.h"

namespace {

namespace wz = res::wizard;
using apptest::WizardTest;

const std::string kOffice = "\xec\x82\xac\xeb\xac\xb4\xec\x8b\xa4";  // "사무실" in UTF-8

dlg::ComboBox* Printers(CWizardDlg& d) {
  return d.m_layoutPage.GetComboBox(res::layout::kPrinter);
}

// The user's choice by keyboard: the platform's combo reports it as activated.
void PressUp(QWidget* combo) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(combo, &press);
}

std::string Selected(CWizardDlg& d) {
  return Printers(d)->currentText().toStdString();
}

// A run that neither chooses nor sends leaves the file as it was without the
// remembered printer; the program's own selection (the default, or one set by
// the program) is no choice of the user's.
TEST_F(WizardTest, ARunWithoutChoosingOrSendingWritesNoPrinter) {
  Run([](CWizardDlg& d) { Printers(d)->SetCurSel(0); });
  const std::vector<std::string> sections = Sections();
  EXPECT_FALSE(sections.empty());
  EXPECT_EQ(std::count(sections.begin(), sections.end(), "PRINTER"), 0);
}

// Chosen with the keyboard, or sent to by Set or Release: remembered, in a
// section of its own after the others, and selected at the next start over
// the default.
TEST_F(WizardTest, AChosenOrUsedPrinterIsSelectedAtTheNextStart) {
  const std::function<void(CWizardDlg&)> ways[] = {
      [](CWizardDlg& d) { PressUp(Printers(d)); },
      [](CWizardDlg& d) {
        Printers(d)->SetCurSel(0);
        d.GetPushButton(wz::kSet)->click();
      },
      [](CWizardDlg& d) {
        Printers(d)->SetCurSel(0);
        d.GetPushButton(wz::kRelease)->click();
      },
  };
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(i);
    WriteIni("");
    Run(ways[i]);
    EXPECT_NE(ReadIni().find("[PRINTER]\r\nNAME=alpha\r\n"), std::string::npos) << ReadIni();
    ASSERT_FALSE(Sections().empty());
    EXPECT_EQ(Sections().back(), "PRINTER");
    std::string shown;
    Run([&](CWizardDlg& d) { shown = Selected(d); });
    EXPECT_EQ(shown, "alpha");
  }
}

// A remembered printer the spooler no longer lists gives way to the default,
// and the file keeps it until the user chooses again.
TEST_F(WizardTest, ARememberedPrinterThatIsGoneGivesTheDefault) {
  WriteIni("[PRINTER]\r\nNAME=gone\r\n");
  std::string shown;
  Run([&](CWizardDlg& d) { shown = Selected(d); });
  EXPECT_EQ(shown, "beta");
  EXPECT_NE(ReadIni().find("NAME=gone"), std::string::npos);
}

// The name is the spooler's, in UTF-8, not the row's code page 949 text.
TEST_F(WizardTest, AHangulQueueNameIsRememberedInUtf8) {
  m_spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{kOffice, false}, {"beta", true}});
  Run([](CWizardDlg& d) { PressUp(Printers(d)); });
  EXPECT_NE(ReadIni().find("[PRINTER]\r\nNAME=" + kOffice + "\r\n"), std::string::npos);
  Run([](CWizardDlg& d) { d.GetPushButton(wz::kRelease)->click(); });
  ASSERT_EQ(m_spooler->jobs().size(), 1u);
  EXPECT_EQ(m_spooler->jobs()[0].printer, kOffice);
}

// In a UTF-16LE settings file too the name is the spooler's: a Hangul queue is
// kept in UTF-16LE, selected at the next start and used by Release.
TEST_F(WizardTest, AHangulQueueNameSurvivesAUtf16File) {
  m_spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{kOffice, false}, {"beta", true}});
  WriteIni(testsupport::Utf16File(u"[LAYOUT]\r\nPAGECOUNT=0\r\n"));
  Run([](CWizardDlg& d) { PressUp(Printers(d)); });
  EXPECT_NE(ReadIni().find(testsupport::Utf16Bytes(u"[PRINTER]\r\nNAME=사무실\r\n")),
            std::string::npos);
  std::string shown;
  Run([&](CWizardDlg& d) {
    shown = Selected(d);
    d.GetPushButton(wz::kRelease)->click();
  });
  EXPECT_EQ(shown, "사무실");
  ASSERT_EQ(m_spooler->jobs().size(), 1u);
  EXPECT_EQ(m_spooler->jobs()[0].printer, kOffice);
}

}  // namespace
