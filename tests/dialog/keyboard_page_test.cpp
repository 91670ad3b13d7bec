// A watermark page under real keys when a read-back is refused: the list
// shows what the page holds, and Set and the settings file agree with it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <algorithm>
#include <string>

#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/test_seam.h"
#include "keyboard_desk.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "wizard_fixture.h"

namespace varnel::keyboard {
namespace {

class PageKeys : public apptest::WizardTest {};

std::string Documents(const varnel::MemorySpooler& spooler) {
  std::string all;
  for (const auto& job : spooler.jobs()) all += job.bytes;
  return all;
}

// Pages 1 and 2 read their fields in different orders: page 1 stops at the
// x field before it reaches the list, page 2 takes the list first.
class RefusedReadBack : public PageKeys, public testing::WithParamInterface<int> {};

TEST_P(RefusedReadBack, ListShowsWhatThePageHolds) {
  const int pageNumber = GetParam();
  const std::string tab = "TAB" + std::to_string(pageNumber);
  WriteIni(
      "[LAYOUT]\r\nWM1CHK=1\r\nWM2CHK=1\r\n[WM1]\r\nMSG=AAA\r\n[WM2]\r\nMSG=BBB\r\n[WM3]\r\nMSG="
      "CCC\r\n[" +
      tab + "]\r\nLIST=1\r\nXRELPOS=20\r\n");
  // Page 1 keeps the old list position after the refusal, pages 2 to 5 take
  // the new one before they reach the x field.
  const int kept = pageNumber == 1 ? 1 : 2;
  const std::string keptName = kept == 1 ? "AAA" : "BBB";
  Run([&](CWizardDlg& dlg) {
    ASSERT_TRUE(Activate(&dlg));
    static_cast<dlg::TabControl*>(dlg.GetDlgItem(res::wizard::kTab))->SetCurSel(pageNumber);
    dlg.ShowPage(pageNumber);
    dlg::Dialog& page = *dlg.Page(pageNumber);
    auto* list = page.GetListBox(res::wmpage::kList);
    ASSERT_EQ(list->GetCurSel(), 1);
    QLineEdit* x = page.GetEdit(res::wmpage::kXPos);
    ASSERT_TRUE(Click(x, QPoint(x->width() / 2, x->height() / 2)));
    ASSERT_TRUE(Keys({"ctrl+a", "minus"}));
    ASSERT_EQ(x->text(), "-");
    for (int i = 0; i < 6 && FocusedId() != res::wmpage::kList; ++i)
      ASSERT_TRUE(Keys({"shift+Tab"}));
    ASSERT_EQ(FocusedId(), res::wmpage::kList);
    dlg::TestSeam::Reset();
    ASSERT_TRUE(Keys({"Down"}));

    ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
    EXPECT_EQ(dlg::TestSeam::Messages()[0].text, "Please enter an integer.");
    // The refused field takes the focus (on page 2 the newly chosen entry,
    // centred, disables it again).
    if (pageNumber == 1) {
      EXPECT_EQ(FocusedId(), res::wmpage::kXPos);
    }
    EXPECT_EQ(list->GetCurSel(), kept);
    EXPECT_EQ(list->currentRow(), kept) << "the focus row follows the selection";
    EXPECT_EQ(page.GetDlgItemText(res::wmpage::kText), keptName);

    // Set sends what the list shows.
    QWidget* set = dlg.GetDlgItem(res::wizard::kSet);
    ASSERT_TRUE(Click(set, QPoint(set->width() / 2, set->height() / 2)));
    ASSERT_TRUE(PumpUntil([&] { return !m_spooler->jobs().empty(); }));
    EXPECT_NE(Documents(*m_spooler).find("3K" + keptName), std::string::npos)
        << Documents(*m_spooler);
  });
  settings::DropProfileCache();
  EXPECT_EQ(settings::GetProfileInt(tab, "LIST", -1, IniPath()), kept);
}

// Keys that move through the open paper list choose at once: the preview
// shows each paper while the list stays open, Escape keeps the last one, and
// nothing else of the window changes.
TEST_F(PageKeys, PreviewFollowsTheKeysInAnOpenComboList) {
  WriteIni("[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=1\r\n");  // 4 up, A3
  Run([&](CWizardDlg& dlg) {
    ASSERT_TRUE(Activate(&dlg));
    dlg::Dialog& page = *dlg.Page(0);
    dlg::ComboBox* paper = page.GetComboBox(res::layout::kPaper);
    const dlg::ComboBox* pages = page.GetComboBox(res::layout::kPagesPerSheet);
    ASSERT_EQ(paper->GetCurSel(), 1);
    ASSERT_EQ(dlg.m_preview.m_nPaperSize, 1);
    dlg::TestSeam::Reset();
    const std::int16_t pagesShown = dlg.m_preview.m_nPagesPerSheet;
    const auto open = [paper] { return paper->view() && paper->view()->isVisible(); };
    ASSERT_TRUE(Click(paper, QPoint(paper->width() - 5, paper->height() / 2)));
    ASSERT_TRUE(PumpUntil(open));
    for (int sel : {2, 3}) {
      SCOPED_TRACE(sel);
      ASSERT_TRUE(Keys({"Down"}));
      EXPECT_TRUE(open()) << "the list closed";
      EXPECT_EQ(paper->GetCurSel(), sel);
      EXPECT_EQ(dlg.m_preview.m_nPaperSize, sel) << "the preview does not follow";
    }
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(PumpUntil([&] { return !open(); }));
    EXPECT_EQ(paper->GetCurSel(), 3);
    EXPECT_EQ(dlg.m_preview.m_nPaperSize, 3);
    EXPECT_EQ(pages->GetCurSel(), 2);
    EXPECT_EQ(dlg.m_preview.m_nPagesPerSheet, pagesShown);
    EXPECT_TRUE(dlg::TestSeam::Messages().empty()) << "a message box came up behind the list";
    EXPECT_EQ(FocusedId(), res::layout::kPaper);
  });
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedReadBack, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Page" + std::to_string(info.param);
                         });

// The library dialog's name field under real pastes: a name pasted with a
// line break is shown, listed and saved up to the break, by the paste keys
// over the whole name and by the middle button at its end.
TEST_F(PageKeys, LibraryNamesTakeAPastedTextUpToItsLineBreak) {
  WriteIni("[WM1]\r\nMSG=AAA\r\n[WM2]\r\nMSG=BBB\r\n");
  const auto middleOf = [](QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); };
  bool shown = false;
  Run([&](CWizardDlg& dlg) {
    ASSERT_TRUE(Activate(&dlg));
    dlg::TestSeam::QueueModal([&](dlg::Dialog& library) {
      shown = true;
      ASSERT_TRUE(Activate(&library));
      dlg::ListBox* list = library.GetListBox(res::wmlib::kList);
      QLineEdit* name = library.GetEdit(res::wmlib::kName);
      ASSERT_TRUE(Click(list, list->visualItemRect(list->item(1)).center()));  // "AAA"
      ASSERT_TRUE(Click(name, middleOf(name)));
      QApplication::clipboard()->setText("Top\nSecret");
      ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
      EXPECT_EQ(name->text().toStdString(), "Top");
      EXPECT_EQ(list->GetText(1), "Top");

      ASSERT_TRUE(Click(list, list->visualItemRect(list->item(2)).center()));  // "BBB"
      QApplication::clipboard()->setText("Keep\r\nmore", QClipboard::Selection);
      ASSERT_TRUE(Click(name, QPoint(name->width() - 4, name->height() / 2), 2));
      EXPECT_EQ(name->text().toStdString(), "BBBKeep");
      EXPECT_EQ(list->GetText(2), "BBBKeep");
      QWidget* exit = library.GetDlgItem(res::wmlib::kExit);
      ASSERT_TRUE(Click(exit, middleOf(exit)));
    });
    QWidget* open = dlg.m_layoutPage.GetDlgItem(res::layout::kLibrary);
    ASSERT_TRUE(Click(open, middleOf(open)));
    ASSERT_TRUE(PumpUntil([&] { return shown && dlg::TestSeam::PendingModalAnswers() == 0; }));
  });
  ASSERT_TRUE(shown) << "no library dialog";
  settings::DropProfileCache();
  EXPECT_EQ(settings::GetProfileString("WM1", "MSG", IniPath()), "Top");
  EXPECT_EQ(settings::GetProfileString("WM2", "MSG", IniPath()), "BBBKeep");
}

}  // namespace
}  // namespace varnel::keyboard
