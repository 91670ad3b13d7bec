// The watermark pages are built when first shown. Until then each page holds
// its model of the file; the library dialog, Set and the exit save work on it,
// and end exactly as they end when every tab was shown first.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "layout/layout_page.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "watermark/key_input.h"
#include "watermark/watermark_list_dlg.h"
#include "app/wizard_fixture.h"

namespace {

using apptest::WizardTest;
using wmtest::PressKey;
using wmtest::TypeText;
namespace lib = res::wmlib;

// Four entries with values of their own; tabs 1-4 choose A-D with values laid
// over, tab 5 "<None>"; tab 4 prints on the first page only.
const char kFile[] =
    "[LAYOUT]\r\nWM1CHK=1\r\nWM2CHK=1\r\nWM3CHK=1\r\nWM4CHK=1\r\nWM5CHK=1\r\n"
    "[WM1]\r\nMSG=A\r\nANGLE=10\r\nFONT=3\r\nFNTSZ=50\r\nFNTSHD=20\r\n"
    "[WM2]\r\nMSG=B\r\nANGLE=-20\r\nXRELPOS=5\r\nYRELPOS=6\r\n"
    "[WM3]\r\nMSG=C\r\nFNTSZ=70\r\nOUTLINE=1\r\n"
    "[WM4]\r\nMSG=D\r\nANGLE=45\r\n"
    "[TAB1]\r\nLIST=1\r\nMSG=A\r\nANGLE=15\r\nXRELPOS=-7\r\nYRELPOS=8\r\nFONT=5\r\nFNTSZ=90\r\n"
    "FNTSHD=40\r\nOUTLINE=1\r\n"
    "[TAB2]\r\nLIST=2\r\nMSG=B\r\nANGLE=20\r\nFNTSZ=60\r\nFNTSHD=30\r\n"
    "[TAB3]\r\nLIST=3\r\nMSG=C\r\nANGLE=-30\r\nFNTSZ=80\r\n"
    "[TAB4]\r\nONLYPAGECHECK=1\r\nLIST=4\r\nMSG=D\r\nANGLE=60\r\nFNTSZ=100\r\nFNTSHD=50\r\n"
    "[TAB5]\r\nLIST=0\r\n";

// What a run leaves: the preview's slots (what Set sends), the tabs' first-page
// checks, tab 3's list once shown, and the file after Exit.
struct Outcome {
  std::array<model::SlotValues, model::kSlotCount> sent{};
  std::array<int, model::kSlotCount> firstPageOnly{};
  std::vector<std::string> tab3List;
  std::string file;
};

void Select(dlg::Dialog& d, int row) {
  d.GetListBox(lib::kList)->setCurrentRow(row);  // the user's click: notifies
}
void Click(dlg::Dialog& d, int id) {
  d.GetButton(id)->click();
}
void Rename(dlg::Dialog& d, const QString& name) {
  d.GetEdit(lib::kName)->selectAll();
  TypeText(d.GetEdit(lib::kName), name);
}

struct LibraryAction {
  const char* what;
  std::function<void(dlg::Dialog&)> run;
};

const LibraryAction kActions[] = {
    {"delete tab 2's entry",
     [](dlg::Dialog& d) {
       Select(d, 2);
       dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
       Click(d, lib::kDelete);
       Click(d, lib::kExit);
     }},
    {"delete the first entry: every later choice moves up",
     [](dlg::Dialog& d) {
       Select(d, 1);
       dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
       Click(d, lib::kDelete);
       Click(d, lib::kExit);
     }},
    {"a new entry, then an entry before it deleted",
     [](dlg::Dialog& d) {
       Click(d, lib::kNew);
       Rename(d, "E");
       Select(d, 3);
       dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
       Click(d, lib::kDelete);
       Click(d, lib::kExit);
     }},
    {"rename tab 3's entry",
     [](dlg::Dialog& d) {
       Select(d, 3);
       Rename(d, "CC");
       Click(d, lib::kExit);
     }},
    {"delete, then Escape undoes it",
     [](dlg::Dialog& d) {
       Select(d, 4);
       dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
       Click(d, lib::kDelete);
       PressKey(&d, Qt::Key_Escape);
     }},
};

class PagesBuiltTest : public WizardTest {
 protected:
  Outcome RunWith(const LibraryAction& action, bool showEveryTabFirst) {
    dlg::TestSeam::Reset();
    settings::DropProfileCache();
    CLayoutPage::s_nLastPagesPerSheet = 0;
    WriteIni(kFile);
    Outcome out;
    Run([&](CWizardDlg& d) {
      if (showEveryTabFirst)
        for (int n : {1, 2, 3, 4, 5, 0}) d.ShowPage(n);
      dlg::TestSeam::QueueModal([&](dlg::Dialog& library) { action.run(library); });
      d.m_layoutPage.GetButton(res::layout::kLibrary)->click();
      for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(d.Page(n)->IsCreated(), showEveryTabFirst) << "tab " << n;
      out.sent = d.m_preview.m_slots;
      out.firstPageOnly = {d.m_watermarkPage1.m_bFirstPageOnly, d.m_watermarkPage2.m_bFirstPageOnly,
                           d.m_watermarkPage3.m_bFirstPageOnly, d.m_watermarkPage4.m_bFirstPageOnly,
                           d.m_watermarkPage5.m_bFirstPageOnly};
      d.ShowPage(3);
      const dlg::ListBox* list = d.Page(3)->GetListBox(res::wmpage::kList);
      for (int i = 0; i < list->GetCount(); ++i) out.tab3List.push_back(list->GetText(i));
      d.GetButton(res::wizard::kExit)->click();
    });
    out.file = ReadIni();
    return out;
  }
};

TEST_F(PagesBuiltTest, LibraryChangesBeforeATabIsShownEndAsWhenEveryTabWasShownFirst) {
  for (const LibraryAction& action : kActions) {
    SCOPED_TRACE(action.what);
    const Outcome shown = RunWith(action, true);
    const Outcome unshown = RunWith(action, false);
    for (int s = 0; s < model::kSlotCount; ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(unshown.sent[s].m_nSelection, shown.sent[s].m_nSelection);
      EXPECT_EQ(unshown.sent[s].m_strText, shown.sent[s].m_strText);
      EXPECT_EQ(unshown.sent[s].m_values, shown.sent[s].m_values);
      EXPECT_EQ(unshown.sent[s].m_bUse, shown.sent[s].m_bUse);
    }
    EXPECT_EQ(unshown.firstPageOnly, shown.firstPageOnly);
    EXPECT_EQ(unshown.tab3List, shown.tab3List);
    EXPECT_EQ(unshown.file, shown.file);
  }
}

// A tab's entry whose angle the slider cannot show is sent at the slider's
// end either way; the file keeps the hand-edited angle until the tab is shown.
TEST_F(PagesBuiltTest, AnEntryNobodyShowedKeepsItsBytesAndAShownOneIsSavedAsShown) {
  WriteIni(
      "[WM1]\r\nMSG=A\r\n"
      "[TAB2]\r\nLIST=1\r\nMSG=A\r\nANGLE=200\r\nFNTSZ=60\r\n"
      "[TAB3]\r\nLIST=1\r\nMSG=A\r\nANGLE=-200\r\nFNTSZ=60\r\n");
  Run([](CWizardDlg& d) {
    EXPECT_EQ(d.m_preview.m_slots[1].m_values.angle, 90);
    EXPECT_EQ(d.m_preview.m_slots[2].m_values.angle, -90);
    d.ShowPage(2);
    d.ShowPage(0);
    EXPECT_EQ(d.m_preview.m_slots[1].m_values.angle, 90);
    d.GetButton(res::wizard::kExit)->click();
  });
  EXPECT_EQ(settings::GetProfileInt("TAB2", "ANGLE", 0, IniPath()), 90);
  EXPECT_EQ(settings::GetProfileInt("TAB3", "ANGLE", 0, IniPath()), -200);
}

}  // namespace
