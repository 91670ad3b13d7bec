// Page switching, the keys that do nothing, and the three ways out with their
// writes in the documented order.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "dialog/combo_box.h"
#include "dialog/tab_control.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "app/wizard_fixture.h"

namespace {

namespace wz = res::wizard;
using apptest::WizardTest;

void ExpectOnlyPageShown(CWizardDlg& d, int shown) {
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(testing::Message() << "page " << n << " with " << shown << " shown");
    EXPECT_EQ(d.Page(n)->isVisible(), n == shown);
    EXPECT_EQ(d.Page(n)->isEnabled(), n == shown);
  }
  EXPECT_EQ(d.CurrentPage(), d.Page(shown));
  EXPECT_EQ(d.Page(shown)->pos(), QPoint(1, 35));
  EXPECT_EQ(d.m_preview.m_nActiveTab, shown);
}

TEST_F(WizardTest, ChoosingATabShowsExactlyItsPageAndTellsThePreview) {
  Run([](CWizardDlg& d) {
    dlg::TabControl* tab = d.GetTabControl(wz::kTab);
    for (int n : {3, 1, 5, 0, 2, 4, 0}) {
      tab->TabBar()->setCurrentIndex(n);  // as the user's click does
      ExpectOnlyPageShown(d, n);
    }
  });
}

TEST_F(WizardTest, AnIndexOutsideTheTabsKeepsThePageThatIsShown) {
  Run([](CWizardDlg& d) {
    d.GetTabControl(wz::kTab)->TabBar()->setCurrentIndex(2);
    for (int n : {-1, 6, 100}) {
      d.ShowPage(n);
      ExpectOnlyPageShown(d, 2);
    }
  });
}

// A watermark tab switches the preview to one page without binding for the
// time being; the Layout tab brings the layout page's own choice back.
TEST_F(WizardTest, LayoutTabRestoresThePreviewAfterAWatermarkTab) {
  Run([](CWizardDlg& d) {
    dlg::ComboBox* pages = d.m_layoutPage.GetComboBox(res::layout::kPagesPerSheet);
    pages->SetCurSel(2);  // "4"
    d.m_layoutPage.SendNotify(res::layout::kPagesPerSheet, dlg::Notify::SelChange);
    ASSERT_EQ(d.m_preview.m_nPagesPerSheet, 4);

    d.GetTabControl(wz::kTab)->TabBar()->setCurrentIndex(3);
    EXPECT_EQ(d.m_preview.m_nPagesPerSheet, 1);
    d.GetTabControl(wz::kTab)->TabBar()->setCurrentIndex(0);
    EXPECT_EQ(d.m_preview.m_nPagesPerSheet, 4);
  });
}

TEST_F(WizardTest, EnterAndEscapeDoNothing) {
  const int result = Run([](CWizardDlg& d) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(&d, &press);
    }
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(result, 77);  // the run was not ended by any key
}

// Exit, the close box (also Alt+F4) and Close of the window menu end the run
// alike: LAYOUT first, then the watermark pages in the order 2, 3, 4, 5, 1.
TEST_F(WizardTest, EveryWayOutEndsTheRunAndWritesInTheDocumentedOrder) {
  struct Way {
    const char* name;
    std::function<void(CWizardDlg&)> leave;
  };
  const Way ways[] = {
      {"Exit", [](CWizardDlg& d) { d.GetPushButton(wz::kExit)->click(); }},
      {"close box", [](CWizardDlg& d) { d.close(); }},
      {"window menu", [](CWizardDlg& d) { d.OnSysCommand(CWizardDlg::kScClose); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::remove(IniPath().c_str());
    settings::DropProfileCache();
    const std::uint64_t writesBefore = settings::GetProfileStats().writes;
    EXPECT_EQ(Run(way.leave), dlg::IDOK);
    // The whole shutdown reaches the disk as one write of the file.
    EXPECT_EQ(settings::GetProfileStats().writes - writesBefore, 1u);

    std::vector<std::string> order;
    for (const std::string& s : Sections())
      if (s == "LAYOUT" || s.rfind("TAB", 0) == 0) order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"LAYOUT", "TAB2", "TAB3", "TAB4", "TAB5", "TAB1"}));
  }
}

// What the user chose comes back at the next start, through the preview's
// remembered values; the orientation is not kept.
TEST_F(WizardTest, LayoutChoicesSurviveARestartAndOrientationDoesNot) {
  Run([](CWizardDlg& d) {
    dlg::ComboBox* pages = d.m_layoutPage.GetComboBox(res::layout::kPagesPerSheet);
    pages->SetCurSel(5);  // "9"
    d.m_layoutPage.SendNotify(res::layout::kPagesPerSheet, dlg::Notify::SelChange);
    d.GetButton(wz::kHorizontal)->click();
    d.GetTabControl(wz::kTab)->TabBar()->setCurrentIndex(1);  // preview: 1 page for now
    d.GetPushButton(wz::kExit)->click();
  });
  Run([](CWizardDlg& d) {
    EXPECT_EQ(d.m_layoutPage.m_layout.PAGECOUNT, 5);
    EXPECT_EQ(d.m_preview.m_nPagesPerSheet, 9);
    EXPECT_EQ(d.m_preview.m_nOrientation, 0);
    EXPECT_EQ(d.IsDlgButtonChecked(wz::kVertical), 1);
  });
}

}  // namespace
