// The library dialog run modally through the test seam over five real
// watermark pages and a preview, each test with a settings file of its own.
// Results are read from the file, the pages' tables and lists, and the preview.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "res/resource_ids.h"
#include "watermark/key_input.h"
#include "watermark/watermark_list_dlg.h"
#include "watermark/watermark_page.h"
#include "watermark/watermark_page_test_support.h"

namespace {

namespace id = res::wmlib;
using wmtest::Cp;
using wmtest::PressKey;
using wmtest::Section;
using wmtest::TypeText;

const std::string kQuestion = Cp("사용중인 Watermark입니다.삭제하시겠읍니까?");

// The names become sections WM1, WM2 and so on in the order given. Numbering starts at 1 because
// row 0 of the lists is "<None>", so names[i] is both section WM(i+1) and list row i+1.
std::string Library(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += Section("WM" + std::to_string(i + 1), "MSG=" + names[i]);
  return text;
}
// LIST holds the row tab k has selected, 0 meaning "<None>". Further keys go into the same
// section, separated by CRLF: Tab(3, 3, "ANGLE=45") puts tab 3 on row 3 with an angle of its own.
std::string Tab(int k, int list, const std::string& values = {}) {
  return Section("TAB" + std::to_string(k), "ONLYPAGECHECK=0\r\nLIST=" + std::to_string(list) +
                                                (values.empty() ? "" : "\r\n" + values));
}

// What the dialog showed, captured while it ran.
struct Seen {
  std::vector<std::string> rows;
  // Starts at a number that is no row, so a check on the selection cannot pass by luck when the
  // action did not run.
  int selected = -2;
  bool nameEnabled = false, deleteEnabled = false, newEnabled = false, nameFocused = false;
  std::string name;
};

// Holds what the dialog works on: the file, the preview and five pages that point into both. A
// test calls Start with the file's text, then Run with the clicks and keys, and afterwards
// compares the file, the pages and the preview.
class WatermarkListDlgTest : public ::testing::Test {
 protected:
  // Also called by hand from the rename test, so it has to leave the seam empty whatever ran
  // before.
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    // The pages are given the address of this string, so it is a member and not a local of Start.
    m_path = m_ini.path();
    m_preview.SetRepaintHook([this] { ++m_repaints; });
  }
  // The null check is needed because several tests reset the pages themselves at the end of each
  // case. Resetting the seam afterwards drops recorded messages and unused answers, so they do not
  // reach the next test.
  void TearDown() override {
    for (auto& page : m_pages)
      if (page) page->DestroyWindow();  // their exit saves, before the file goes
    dlg::TestSeam::Reset();
  }

  // The five tabs on this file, each built and shown once in the order
  // 5 ... 1, as when the user has looked at every tab (the window's own start,
  // which builds a tab when it is first shown: tests/app/wizard_pages_built_test.cpp).
  void Start(const std::string& file) {
    // Empty text leaves the file uncreated, which the empty-library test relies on when it checks
    // that nothing was written.
    if (!file.empty()) m_ini.Write(file);
    for (int k = 1; k <= 5; ++k) {
      auto& page = m_pages[k - 1];
      page = std::make_unique<CWatermarkPage>(k);
      // Both pointers are set before Create, so the page already has its preview and file path
      // while it is being built.
      page->m_pPreview = &m_preview;
      page->m_pIniPath = &m_path;
      page->Create(nullptr);
    }
    for (int k = 5; k >= 1; --k) {
      Page(k).show();
      Page(k).hide();
    }
  }

  // Tabs are counted from 1 here as in the TAB sections, while the preview's slots and
  // Selections() count from 0: tab 3 is slot 2.
  CWatermarkPage& Page(int k) { return *m_pages[k - 1]; }
  // Reads the rows from the list control itself, so it shows whether a page refreshed its list and
  // not just its m_entries table.
  std::vector<std::string> PageRows(int k) {
    std::vector<std::string> rows;
    dlg::ListBox* list = Page(k).GetListBox(id::kList);
    for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetText(i));
    return rows;
  }
  // Element i belongs to tab i+1 and is the selected row, 0 for "<None>".
  std::array<int, 5> Selections() const {
    std::array<int, 5> s{};
    for (int i = 0; i < 5; ++i) s[i] = m_preview.GetWatermarkSelection(i);
    return s;
  }

  // Opens the dialog as the layout page does; `action` acts while it is shown.
  int Run(const std::function<void(CWatermarkListDlg&)>& action, int fallback = dlg::IDCANCEL) {
    // A new dialog for each call, so a second Run in one test shows what the pages and file hold,
    // not leftovers of the first dialog.
    CWatermarkListDlg dlg;
    dlg.m_pPreview = &m_preview;
    // The dialog gets plain pointers; the fixture keeps ownership, so the pages must stay alive
    // until DoModal has returned.
    for (int k = 0; k < 5; ++k) dlg.m_pWatermarkPage[k] = m_pages[k].get();
    // The action has to be queued before DoModal, which runs it while the dialog is up. Capturing
    // by reference is sound because DoModal returns before `action` goes out of scope. `fallback`
    // is the result when the action itself does not end the dialog.
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& d) {
          if (action) action(static_cast<CWatermarkListDlg&>(d));
        },
        fallback);
    return dlg.DoModal();
  }

  // Copies everything into plain values, because the dialog is gone by the time the tests compare
  // them.
  static Seen Look(CWatermarkListDlg& d) {
    Seen s;
    dlg::ListBox* list = d.GetListBox(id::kList);
    for (int i = 0; i < list->GetCount(); ++i) s.rows.push_back(list->GetText(i));
    s.selected = list->GetCurSel();
    s.nameEnabled = d.GetDlgItem(id::kName)->isEnabled();
    s.deleteEnabled = d.GetDlgItem(id::kDelete)->isEnabled();
    s.newEnabled = d.GetDlgItem(id::kNew)->isEnabled();
    s.nameFocused = d.focusWidget() == d.GetEdit(id::kName);  // offscreen: no active window
    s.name = d.GetDlgItemText(id::kName);
    return s;
  }
  // Qt sends no change signal when the row is already the current one, so selecting the same row
  // twice notifies once.
  static void Select(CWatermarkListDlg& d, int row) {
    d.GetListBox(id::kList)->setCurrentRow(row);  // the user's click: notifies
  }
  // click() runs the handler before it returns, so Look can follow at once. On a disabled button
  // it does nothing.
  static void Click(CWatermarkListDlg& d, int button) { d.GetButton(button)->click(); }
  static QLineEdit* Name(CWatermarkListDlg& d) { return d.GetEdit(id::kName); }
  // Erases through a key press and not through setText, so the edit handles it as typing by the
  // user.
  static void EraseName(CWatermarkListDlg& d) {
    Name(d)->selectAll();
    PressKey(Name(d), Qt::Key_Backspace);
  }

  // Expects the names in WM1 onwards without gaps and an empty MSG in the rest up to WM254. For
  // {"A", "C"} that is WM1=A, WM2=C and WM3 to WM254 empty.
  void ExpectLibraryInFile(const std::vector<std::string>& names) {
    for (int i = 1; i <= 254; ++i) {
      const std::string wm = "WM" + std::to_string(i);
      const std::string expected = i <= int(names.size()) ? names[i - 1] : "";
      // Stops at the first difference, since one shifted name would otherwise be reported for many
      // sections. It leaves only this helper; the calling test goes on.
      ASSERT_EQ(m_ini.Str(wm, "MSG"), expected) << wm;
    }
    int sections = 0;
    // rfind with position 0 is a prefix test, and each match adds 1. The count shows that the
    // empty sections are really written and do not merely read back as empty.
    for (const std::string& s : m_ini.SectionOrder()) sections += s.rfind("WM", 0) == 0;
    EXPECT_EQ(sections, 254) << "every library section is present";
  }

  wmtest::TempIni m_ini;  // first: destroyed last
  std::string m_path;
  CPreviewCtrl m_preview;
  int m_repaints = 0;
  // Declared last, so destroyed first: the pages hold pointers to m_preview and m_path, which must
  // outlive them.
  std::array<std::unique_ptr<CWatermarkPage>, 5> m_pages;
};

TEST_F(WatermarkListDlgTest, EmptyLibraryShowsNoneSelectedWithNameAndDeleteDisabled) {
  Start("");
  Seen seen;
  EXPECT_EQ(Run([&](CWatermarkListDlg& d) { seen = Look(d); }), dlg::IDCANCEL);
  EXPECT_EQ(seen.rows, std::vector<std::string>{"<None>"});
  EXPECT_EQ(seen.selected, 0);
  EXPECT_FALSE(seen.nameEnabled);
  EXPECT_FALSE(seen.deleteEnabled);
  EXPECT_TRUE(seen.newEnabled);
  EXPECT_FALSE(m_ini.Exists()) << "closing without Exit writes nothing";
}

// Row 2 is the second name because row 0 is "<None>". Going back to row 0 has to undo what the
// entry enabled and clear the name.
TEST_F(WatermarkListDlgTest, SelectingAnEntryShowsItsNameAndEnablesNameAndDelete) {
  Start(Library({"A", Cp("가나")}));
  Seen entry, none;
  Run([&](CWatermarkListDlg& d) {
    Select(d, 2);
    entry = Look(d);
    Select(d, 0);
    none = Look(d);
  });
  EXPECT_EQ(entry.name, Cp("가나"));
  EXPECT_TRUE(entry.nameEnabled);
  EXPECT_TRUE(entry.deleteEnabled);
  EXPECT_EQ(none.name, "");
  EXPECT_FALSE(none.nameEnabled);
  EXPECT_FALSE(none.deleteEnabled);
}

TEST_F(WatermarkListDlgTest, NewThenABThenExitWritesTheNextSectionAndEveryTabListsIt) {
  Start(Library({"A", "B"}));
  // Each page has its own values for A; the file keeps the last page's.
  for (int k = 1; k <= 5; ++k) Page(k).m_entries[1].angle = std::int16_t(10 * k);
  Seen afterNew, afterTyping;
  EXPECT_EQ(Run([&](CWatermarkListDlg& d) {
              Click(d, id::kNew);
              afterNew = Look(d);
              // The selected row follows the edit while typing; the second look is taken before
              // Exit to show that.
              TypeText(Name(d), "AB");
              afterTyping = Look(d);
              Click(d, id::kExit);
            }),
            dlg::IDOK);
  EXPECT_EQ(afterNew.rows, (std::vector<std::string>{"<None>", "A", "B", ""}));
  EXPECT_EQ(afterNew.selected, 3);
  EXPECT_TRUE(afterNew.nameEnabled);
  EXPECT_TRUE(afterNew.deleteEnabled);
  EXPECT_TRUE(afterNew.nameFocused);
  EXPECT_EQ(afterTyping.rows, (std::vector<std::string>{"<None>", "A", "B", "AB"}));
  EXPECT_EQ(afterTyping.selected, 3);

  ExpectLibraryInFile({"A", "B", "AB"});
  // The values a new entry gets without anyone setting them; the tables on the pages are compared
  // with the same row further down.
  const std::pair<const char*, int> values[] = {{"ANGLE", 0},  {"XRELPOS", 0}, {"YRELPOS", 0},
                                                {"FONT", 0},   {"FNTSZ", 60},  {"FNTSHD", 60},
                                                {"OUTLINE", 0}};
  for (const auto& [key, value] : values) EXPECT_EQ(m_ini.Int("WM3", key), value) << key;
  EXPECT_EQ(m_ini.Int("WM1", "ANGLE"), 50) << "page 5 writes last";
  // The pages write one after the other into the same WM sections, and each reloads before the
  // next one writes. For WM1 page 2 writes 20 and reads 20 back, then page 3 writes 30; the tables
  // keep 10 to 50 while the file ends with 50.
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(PageRows(k), (std::vector<std::string>{"<None>", "A", "B", "AB"}));
    EXPECT_EQ(Page(k).m_entries[1].angle, 10 * k) << "reloaded right after its own write";
    EXPECT_EQ(Page(k).m_entries[3], watermark::NewEntryRow());
  }
}

// A rename reaches the preview at Exit: every slot whose tab uses a renamed
// entry takes the new name (after a delete moved it up a row), the others keep
// theirs, and Escape leaves the old names.
TEST_F(WatermarkListDlgTest, RenamedEntriesReachTheSlotsThatUseThemAtExit) {
  struct Case {
    const char* name;
    bool exit;  // Exit, else Escape
    // One text per preview slot, so index 0 is tab 1; empty where the tab has no entry selected.
    std::array<std::string, 5> texts;
  };
  const Case cases[] = {
      {"exit", true, {"Bee", "", Cp("가"), "A", ""}},
      {"escape", false, {"B", "", "C", "A", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh seam and closed pages. The pages save when they are destroyed,
    // so that must happen before Start writes the file for the next case.
    TearDown();
    SetUp();
    // Tab 1 uses B, tab 3 C, tab 4 A; X is used by none.
    Start(Library({"X", "A", "B", "C"}) + Tab(1, 3) + Tab(3, 4) + Tab(4, 2));
    ASSERT_EQ(m_preview.m_slots[0].m_strText, "B");
    Run([&](CWatermarkListDlg& d) {
      // The rows are "<None>", X, A, B, C. With X gone, B is row 2 and C row 3, so tab 1 moves
      // from row 3 to 2 and tab 3 from 4 to 3, and the renames below hit the entries those tabs
      // use.
      Select(d, 1);
      Click(d, id::kDelete);  // X: A, B and C move up a row
      Select(d, 2);
      EraseName(d);
      TypeText(Name(d), "Bee");
      Select(d, 3);
      EraseName(d);
      TypeText(Name(d), QString::fromUtf8("가"));
      if (c.exit) {
        Click(d, id::kExit);
      } else {
        PressKey(&d, Qt::Key_Escape);
      }
    });
    for (int s = 0; s < 5; ++s) EXPECT_EQ(m_preview.m_slots[s].m_strText, c.texts[s]) << "slot " << s;
  }
}

// The limit counts CP949 bytes, not characters: a Hangul syllable takes two. Eleven syllables
// would be 22 bytes, so ten stay. After 19 letters a syllable would make 21 and is refused, but
// the "y" after it still fits as the 20th byte.
TEST_F(WatermarkListDlgTest, NameTakesAtMostTwentyBytesOfCp949Text) {
  struct Case {
    const char* name;
    QString typed;
    std::string kept;
  };
  const QString ga = QString::fromUtf8("가");
  const Case cases[] = {
      {"20 letters and a 21st", QString(21, u'x'), std::string(20, 'x')},
      {"ten syllables and an 11th", ga.repeated(11), Cp("가가가가가가가가가가")},
      {"19 letters then a two-byte syllable", QString(19, u'x') + ga + "y",
       std::string(19, 'x') + "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Library({}));
    Seen seen;
    Run([&](CWatermarkListDlg& d) {
      Click(d, id::kNew);
      // Keys go in one at a time so that each character meets the limit by itself; a refused one
      // must not block those after it.
      for (QChar ch : c.typed) PressKey(Name(d), Qt::Key_unknown, QString(ch));
      seen = Look(d);
    });
    EXPECT_EQ(seen.name, c.kept);
    // The library is empty, so the new entry is row 1, and the list must show the same shortened
    // text as the edit.
    EXPECT_EQ(seen.rows.at(1), c.kept);
    for (auto& page : m_pages) page.reset();
  }
}

// 254 entries are the most the file has sections for. With "<None>" that makes 255 rows, so the
// first New brings the list to 255 and the second must leave it there.
TEST_F(WatermarkListDlgTest, NewDoesNothingWith254Entries) {
  std::vector<std::string> names;
  for (int i = 1; i <= 253; ++i) names.push_back("N" + std::to_string(i));
  Start(Library(names));
  Seen at254, at255;
  Run([&](CWatermarkListDlg& d) {
    Select(d, 5);
    Click(d, id::kNew);  // the 254th entry
    at254 = Look(d);
    // Moves off the last row first, so a refused New that still changed the selection would show.
    Select(d, 7);
    Click(d, id::kNew);  // a 255th is refused
    at255 = Look(d);
  });
  EXPECT_EQ(at254.rows.size(), 255u);
  EXPECT_EQ(at254.selected, 254);
  EXPECT_EQ(at255.rows.size(), 255u);
  EXPECT_EQ(at255.selected, 7) << "nothing changed, not even the selection";
  EXPECT_EQ(at255.name, "N7");
}

// B is row 2 and no tab uses it. Tab 1 on row 1 stays, tab 3 goes from row 3 to 2 and tab 5 from 4
// to 3, so the tabs still point to A, C and D.
TEST_F(WatermarkListDlgTest, DeletingAnUnusedEntryAsksNothingAndLowersLaterSelections) {
  Start(Library({"A", "B", "C", "D"}) + Tab(1, 1) + Tab(3, 3, "ANGLE=45") + Tab(5, 4));
  // Values in a TAB section land in that page's row for the selected entry, so only page 3 has 45
  // for C.
  ASSERT_EQ(Page(3).m_entries[3].angle, 45);
  Seen seen;
  EXPECT_EQ(Run([&](CWatermarkListDlg& d) {
              Select(d, 2);
              // Taken after the selection, so that only repaints caused by the deletion count.
              const int before = m_repaints;
              Click(d, id::kDelete);
              EXPECT_GT(m_repaints, before) << "the preview is refreshed";
              seen = Look(d);
              Click(d, id::kExit);
            }),
            dlg::IDOK);
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
  EXPECT_EQ(Selections(), (std::array<int, 5>{1, 0, 2, 0, 3}));
  EXPECT_EQ(seen.rows, (std::vector<std::string>{"<None>", "A", "C", "D"}));
  EXPECT_EQ(seen.selected, 0);
  EXPECT_FALSE(seen.nameEnabled);
  EXPECT_FALSE(seen.deleteEnabled);
  EXPECT_EQ(seen.name, "B") << "the disabled edit keeps the deleted name";
  EXPECT_EQ(Page(3).m_entries[2].angle, 45) << "reloaded from page 3's own write of C";
  ExpectLibraryInFile({"A", "C", "D"});
  EXPECT_EQ(m_ini.Int("WM2", "ANGLE"), 0) << "page 5's value of C";
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(PageRows(k).size(), 4u);
  // Still the same names on every tab after the program's end.
  Page(3).DestroyWindow();
  EXPECT_EQ(m_ini.Int("TAB3", "LIST"), 2);
  EXPECT_EQ(m_ini.Str("TAB3", "MSG"), "C");
  EXPECT_EQ(m_ini.Int("TAB3", "ANGLE"), 45);
}

// B is used by tabs 2 and 4, C by tab 5. Yes puts both users of B on "<None>" and lowers tab 5
// from row 3 to 2; No leaves rows, selections and tables alone.
TEST_F(WatermarkListDlgTest, DeletingAnEntryUsedOnTabsTwoAndFourAsksOnce) {
  const std::string file =
      Library({"A", "B", "C"}) + Tab(2, 2, "ANGLE=30\r\nFNTSHD=70") + Tab(4, 2) + Tab(5, 3);
  struct Case {
    int answer;
    std::array<int, 5> selections;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {dlg::IDYES, {0, 0, 0, 0, 2}, {"<None>", "A", "C"}},
      {dlg::IDNO, {0, 2, 0, 2, 3}, {"<None>", "A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == dlg::IDYES ? "Yes" : "No");
    m_ini.Write(file);
    Start(file);
    // Must come before the answer is queued, as a reset would drop it, and it makes the message
    // count below start from zero.
    dlg::TestSeam::Reset();
    ASSERT_EQ(m_preview.m_slots[1].m_strText, "B");
    ASSERT_EQ(m_preview.m_slots[1].m_values.angle, 30);
    const std::string textOfSlot5 = m_preview.m_slots[4].m_strText;
    std::array<watermark::WatermarkTable, 5> tables;
    for (int k = 1; k <= 5; ++k) tables[k - 1] = Page(k).m_entries;
    dlg::TestSeam::QueueMessageBoxAnswer(c.answer);
    Seen seen;
    int repaintsBefore = 0;
    // The action ends without Exit or Escape, so the changes the deletion made to the preview and
    // tables are still there to check after the run; Escape would take them back.
    Run([&](CWatermarkListDlg& d) {
      Select(d, 2);
      repaintsBefore = m_repaints;
      Click(d, id::kDelete);
      seen = Look(d);
    });
    ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
    EXPECT_EQ(dlg::TestSeam::Messages()[0].text.toStdString(),
              QString::fromUtf8("사용중인 Watermark입니다.삭제하시겠읍니까?").toStdString());
    // As in Win32, the low four bits hold the set of buttons; the mask leaves out flags such as
    // the icon.
    EXPECT_EQ(dlg::TestSeam::Messages()[0].type & 0xF, dlg::Mb::YesNo);
    EXPECT_EQ(dlg::TestSeam::Messages()[0].caption, QCoreApplication::applicationName());
    EXPECT_GT(m_repaints, repaintsBefore) << "repainted for either answer";
    EXPECT_EQ(seen.rows, c.rows);
    EXPECT_EQ(Selections(), c.selections);
    // Tab 5's row number may fall, but the slot must go on showing the same entry.
    EXPECT_EQ(m_preview.m_slots[4].m_strText, textOfSlot5);
    if (c.answer == dlg::IDYES) {
      for (int slot : {1, 3}) {
        EXPECT_EQ(m_preview.m_slots[slot].m_strText, "") << slot;
        EXPECT_EQ(m_preview.m_slots[slot].m_values.angle, 0) << slot;
        EXPECT_EQ(m_preview.m_crShade[slot], Page(2).FontDlg().m_shadeCombo.m_colors[0]) << slot;
      }
      // Row 2 must now hold what row 3 held before, on the pages that did not use B as well.
      for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Page(k).m_entries[2], tables[k - 1][3]) << "page " << k << " dropped row 2";
      EXPECT_EQ(seen.selected, 0);
      EXPECT_FALSE(seen.deleteEnabled);
    } else {
      EXPECT_EQ(m_preview.m_slots[1].m_strText, "B");
      EXPECT_EQ(m_preview.m_slots[1].m_values.angle, 30);
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(Page(k).m_entries, tables[k - 1]) << k;
      EXPECT_EQ(seen.selected, 2);
      EXPECT_TRUE(seen.deleteEnabled);
    }
    for (auto& page : m_pages) page.reset();
  }
}

TEST_F(WatermarkListDlgTest, ExitWithOnlyNoneLeftEmptiesEverySectionAndEveryTab) {
  Start(Library({"A"}) + Tab(1, 1));
  // Tab 1 uses A, so the deletion asks and needs an answer ready.
  dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
  Run([&](CWatermarkListDlg& d) {
    Select(d, 1);
    Click(d, id::kDelete);
    Click(d, id::kExit);
  });
  ExpectLibraryInFile({});
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(PageRows(k), std::vector<std::string>{"<None>"});
  EXPECT_EQ(Selections(), (std::array<int, 5>{}));
}

// New gives row 2, Return in the name edit row 3, and Enter on the list row 4. The list gets the
// keypad's Enter, which Qt reports as a different key from Return.
TEST_F(WatermarkListDlgTest, EnterInTheNameOrTheListActsAsNew) {
  Start(Library({"A"}));
  Seen afterEditEnter, afterListEnter;
  Run([&](CWatermarkListDlg& d) {
    Click(d, id::kNew);
    TypeText(Name(d), "X");
    PressKey(Name(d), Qt::Key_Return);
    afterEditEnter = Look(d);
    PressKey(d.GetListBox(id::kList), Qt::Key_Enter, {}, Qt::KeypadModifier);
    afterListEnter = Look(d);
  });
  EXPECT_EQ(afterEditEnter.rows, (std::vector<std::string>{"<None>", "A", "X", ""}));
  EXPECT_EQ(afterEditEnter.selected, 3);
  EXPECT_EQ(afterListEnter.rows.size(), 5u);
  EXPECT_EQ(afterListEnter.selected, 4);
}

TEST_F(WatermarkListDlgTest, EscapeOrCloseBoxAfterNewOrDeleteLeavesEverythingAsItWas) {
  const std::string file =
      Library({"A", "B", "C"}) + Tab(2, 2, "ANGLE=30\r\nFNTSZ=222") + Tab(3, 3) + Tab(4, 2);
  const std::pair<const char*, std::function<void(CWatermarkListDlg&)>> cases[] = {
      {"New, named, then Escape",
       [](CWatermarkListDlg& d) {
         Click(d, id::kNew);
         TypeText(Name(d), "Z");
         PressKey(&d, Qt::Key_Escape);
       }},
      {"Delete of a used entry, then Escape",
       [](CWatermarkListDlg& d) {
         Select(d, 2);
         Click(d, id::kDelete);
         PressKey(&d, Qt::Key_Escape);
       }},
      {"Delete, New, Delete, then the close box",
       [](CWatermarkListDlg& d) {
         // A is unused and goes without a question. The rows are then "<None>", B, C and the new
         // one, so row 2 is C, which tab 3 uses, and the second deletion asks.
         Select(d, 1);
         Click(d, id::kDelete);
         Click(d, id::kNew);
         Select(d, 2);
         Click(d, id::kDelete);
         d.close();
       }},
  };
  for (const auto& [name, action] : cases) {
    SCOPED_TRACE(name);
    m_ini.Write(file);
    Start(file);
    const std::string bytes = m_ini.Bytes();
    // A copy of the whole preview, taken after the pages have filled it, to compare slots and
    // shade colours with.
    const CPreviewCtrl preview = m_preview;
    std::array<watermark::WatermarkTable, 5> tables;
    for (int k = 1; k <= 5; ++k) tables[k - 1] = Page(k).m_entries;
    dlg::TestSeam::Reset();
    // Two answers cover the case that needs the most; the reset at the start of the next round
    // drops what is left.
    dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
    dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
    // The fallback is IDOK on purpose: a result of IDCANCEL can then only come from Escape or the
    // close box.
    EXPECT_EQ(Run(action, dlg::IDOK), dlg::IDCANCEL);
    EXPECT_EQ(m_ini.Bytes(), bytes) << "nothing written";
    EXPECT_EQ(Selections(), (std::array<int, 5>{0, 2, 3, 2, 0}));
    EXPECT_EQ(m_preview.m_slots, preview.m_slots);
    EXPECT_EQ(m_preview.m_crShade, preview.m_crShade);
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(Page(k).m_entries, tables[k - 1]) << k;
      EXPECT_EQ(PageRows(k), (std::vector<std::string>{"<None>", "A", "B", "C"})) << k;
    }
    for (auto& page : m_pages) page.reset();
  }
}

// Blanks and a pair of quotes are lost when a profile value is read back, so such a name would
// return as empty. Exit has to treat it like a deletion: B's row goes and tab 3 moves from row 3
// to 2 to stay on C.
TEST_F(WatermarkListDlgTest, NameThatReadsBackEmptyAtExitIsTakenAsDeleted) {
  const std::pair<const char*, QString> names[] = {
      {"emptied", ""}, {"blanks", "   "}, {"double quotes", "\"\""}, {"single quotes", "''"}};
  for (const auto& [what, typed] : names) {
    SCOPED_TRACE(what);
    Start(Library({"A", "B", "C"}) + Tab(3, 3));
    Run([&](CWatermarkListDlg& d) {
      Select(d, 2);
      EraseName(d);
      for (QChar ch : typed) PressKey(Name(d), Qt::Key_unknown, QString(ch));
      Click(d, id::kExit);
    });
    EXPECT_TRUE(dlg::TestSeam::Messages().empty()) << "no tab used B";
    ExpectLibraryInFile({"A", "C"});
    EXPECT_EQ(m_preview.GetWatermarkSelection(2), 2) << "tab 3 still names C";
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(PageRows(k), (std::vector<std::string>{"<None>", "A", "C"}));
    for (auto& page : m_pages) page.reset();
  }
}

TEST_F(WatermarkListDlgTest, UsedEntryEmptiedAtExitAsksFirstAndNoStaysInTheDialog) {
  // Tab 2 uses B, the entry to be emptied, and tab 5 uses C behind it, so Yes must clear one
  // selection and lower the other.
  Start(Library({"A", "B", "C"}) + Tab(2, 2) + Tab(5, 3));
  const std::string bytes = m_ini.Bytes();
  dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDNO);
  Seen afterNo;
  // The run must not end through Exit: the fallback result tells it.
  EXPECT_EQ(Run(
                [&](CWatermarkListDlg& d) {
                  Select(d, 2);
                  EraseName(d);
                  Click(d, id::kExit);
                  afterNo = Look(d);
                },
                dlg::IDCANCEL),
            dlg::IDCANCEL);
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text.toStdString(),
            QString::fromUtf8("사용중인 Watermark입니다.삭제하시겠읍니까?").toStdString());
  // After No the emptied row is still in the list, so the user can give it a name again.
  EXPECT_EQ(afterNo.rows, (std::vector<std::string>{"<None>", "A", "", "C"}));
  EXPECT_EQ(m_ini.Bytes(), bytes);
  EXPECT_EQ(Selections(), (std::array<int, 5>{0, 2, 0, 0, 3}));

  // Clears the first question, so the count of 1 after the second run belongs to that run alone.
  dlg::TestSeam::Reset();
  dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
  EXPECT_EQ(Run([&](CWatermarkListDlg& d) {
              Select(d, 2);
              EraseName(d);
              Click(d, id::kExit);
            }),
            dlg::IDOK);
  EXPECT_EQ(dlg::TestSeam::Messages().size(), 1u);
  ExpectLibraryInFile({"A", "C"});
  EXPECT_EQ(Selections(), (std::array<int, 5>{0, 0, 0, 0, 2}));
  EXPECT_EQ(m_preview.m_slots[1].m_strText, "");
}

// The rows before the deletion are "<None>", A, B, N and an unnamed one. Without A, B becomes row
// 1 and N row 2, and Exit drops the row without a name.
TEST_F(WatermarkListDlgTest, NeverNamedNewEntryIsDroppedAndANewEntryKeepsItsValuesAfterADelete) {
  Start(Library({"A", "B"}));
  // The same unusual values on every page, so it does not matter which page writes last, and B's
  // row can be told from a new entry's after the move.
  for (int k = 1; k <= 5; ++k) Page(k).m_entries[2] = {5, 6, 7, 8, 333, 90, 1};  // B
  EXPECT_EQ(Run([&](CWatermarkListDlg& d) {
              Click(d, id::kNew);
              TypeText(Name(d), "N");
              Click(d, id::kNew);  // never named
              Select(d, 1);
              Click(d, id::kDelete);  // A: the rows of B and N move down
              Click(d, id::kExit);
            }),
            dlg::IDOK);
  ExpectLibraryInFile({"B", "N"});
  EXPECT_EQ(m_ini.Int("WM1", "FNTSZ"), 333);
  EXPECT_EQ(m_ini.Int("WM2", "FNTSZ"), 60) << "N keeps the new-entry values";
  EXPECT_EQ(m_ini.Int("WM2", "FNTSHD"), 60);
  EXPECT_EQ(m_ini.Int("WM2", "OUTLINE"), 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Page(k).m_entries[2], watermark::NewEntryRow()) << k;
}

}  // namespace

namespace {

// The dialog with a few entries, one of them selected: the picture shows that
// row, and only it, highlighted. Written to
// $VARNEL_SCREENSHOT_DIR/library-dialog.png when that is set.
TEST_F(WatermarkListDlgTest, ScreenshotWithAFewEntries) {
  Start(Library({Cp("대외비"), "CONFIDENTIAL", Cp("사본"), "DRAFT", Cp("긴급")}));
  QImage shot;
  std::vector<QPoint> rowEnds;  // right of each row's text
  Run([&](CWatermarkListDlg& d) {
    Select(d, 3);
    // One fixed pixel format, so that colours can be compared as plain numbers.
    shot = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    dlg::ListBox* list = d.GetListBox(id::kList);
    for (int row = 0; row < list->count(); ++row) {
      const QRect r = list->visualItemRect(list->item(row));
      // visualItemRect is relative to the list's viewport while the picture covers the whole
      // dialog, so the point is mapped across. Three pixels in from the right edge it lies on the
      // row's background, clear of the text.
      rowEnds.push_back(list->viewport()->mapTo(&d, QPoint(r.right() - 3, r.center().y())));
    }
  });
  ASSERT_EQ(rowEnds.size(), 6u);  // "<None>" and the five entries
  // Row 0 is not selected, so its background is the colour the other unselected rows must match.
  const QRgb plain = shot.pixel(rowEnds[0]);
  for (int row = 1; row < 6; ++row) {
    if (row == 3) {
      EXPECT_NE(shot.pixel(rowEnds[row]), plain) << "the selected row is highlighted";
    } else {
      EXPECT_EQ(shot.pixel(rowEnds[row]), plain) << "row " << row;
    }
  }
  // Without the variable the picture is not saved, but the highlight checks above have still run.
  const QByteArray dir = qgetenv("VARNEL_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(dir) + "/library-dialog.png"));
  }
}

}  // namespace
