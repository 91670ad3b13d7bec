// The Layout tab offscreen: the enabling rules, the binding-size filter, the
// watermark-use checks, the return from a watermark tab, Enter and Escape,
// and hand-edited files. Results are read from the controls, the page's
// members, the preview's state and the settings file.
#include <QKeyEvent>
#include <array>

#include "layout/layout_page_fixture.h"
#include "watermark/watermark_list_dlg.h"
#include "watermark/watermark_page.h"

namespace {

// The preview's five use checks.
std::array<int, 5> UseChecks(const CPreviewCtrl& preview) {
  std::array<int, 5> use{};
  // Gathered into one array so that a single comparison also shows a change in the wrong slot.
  for (int slot = 0; slot < 5; ++slot) use[slot] = preview.m_slots[slot].m_bUse;
  return use;
}

// Disabled while one page per sheet is chosen, enabled for several.
constexpr int kFrameAndPaper[] = {ids::kBorderNone, ids::kBorderBox, ids::kBorderFrame,
                                  ids::kPaper};
// Kept apart because the lines need two things: several pages per sheet and a frame other than
// none.
constexpr int kLines[] = {ids::kLineSolid, ids::kLineDotted};
// These follow the binding check alone, not the number of pages.
constexpr int kBindingControls[] = {ids::kBindingSize, ids::kBindingSpin, ids::kLongEdge,
                                    ids::kShortEdge};

// No settings file is written, so everything shown here is a default.
TEST_F(LayoutPageTest, FreshStartShowsOnePageWithFramesLinesAndPaperDisabled) {
  Open();
  for (int id : kFrameAndPaper) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : kBindingControls) EXPECT_FALSE(Enabled(id)) << id;
  // A disabled group still shows its choice, so the checked buttons are tested separately from the
  // enabling.
  EXPECT_EQ(Checked(ids::kBorderNone), 1);
  EXPECT_EQ(Checked(ids::kLineSolid), 1);
  EXPECT_EQ(Checked(ids::kLongEdge), 1);
  EXPECT_EQ(Checked(ids::kBindingCheck), 0);
  EXPECT_EQ(SizeText(), "0");
  EXPECT_EQ(Page().GetDlgItemText(ids::kPagesPerSheet), "1  ");
  EXPECT_EQ(Page().GetComboBox(ids::kSpareCount)->GetCurSel(), 0);
  EXPECT_EQ(Page().m_strPrinter, "test");  // read back when shown
  // The fixture set this to 0, so the 1 was stored by the page itself.
  EXPECT_EQ(CLayoutPage::s_nLastPagesPerSheet, 1);

  EXPECT_EQ(Preview().m_nPagesPerSheet, 1);
  EXPECT_EQ(Preview().m_nSavedPagesPerSheet, 1);
  EXPECT_EQ(Preview().m_bBinding, 0);
  // The margin is the binding size less 4, so the default size 0 gives -4.
  EXPECT_EQ(Preview().m_nBindingMargin, -4);
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

// Texts are compared exactly: two blanks after "1", one after "2", none after the rest. The
// positions are also what the other tests pass to Choose, where 2 means "4".
TEST_F(LayoutPageTest, PagesPerSheetItemsKeepTheirTrailingBlanks) {
  Create();
  const dlg::ComboBox* pages = Page().GetComboBox(ids::kPagesPerSheet);
  const char* items[] = {"1  ", "2 ", "4", "6", "8", "9", "16", "32"};
  ASSERT_EQ(pages->GetCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pages->GetLBText(i), items[i]) << i;
}

TEST_F(LayoutPageTest, LeavingOnePageEnablesFramesAndPaperAndLinesUnlessNoFrame) {
  struct Case {
    const char* file;
    bool linesEnabled;
  };
  const Case cases[] = {
      {"", false},                         // "없음" checked
      {"[LAYOUT]\r\nBORDER=1\r\n", true},  // "박스" checked
      {"[LAYOUT]\r\nBORDER=2\r\n", true},  // "테두리" checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case needs a new page, because the file is read when the page is constructed. The extra
    // pair of calls keeps set-up and tear-down balanced with those of the test framework. The
    // folder stays the same, and WriteSettings replaces the whole file, so nothing of the previous
    // case remains.
    TearDown();
    SetUp();
    WriteSettings(c.file);
    Open();
    // Asserted, because the checks after the choice prove nothing if the controls were enabled
    // from the start.
    for (int id : kFrameAndPaper) ASSERT_FALSE(Enabled(id)) << id;

    Choose(ids::kPagesPerSheet, 2);  // "4"
    for (int id : kFrameAndPaper) EXPECT_TRUE(Enabled(id)) << id;
    // With BORDER 0 the lines stay disabled even at four pages, as there is no frame to draw them
    // on.
    for (int id : kLines) EXPECT_EQ(Enabled(id), c.linesEnabled) << id;
    EXPECT_EQ(Preview().m_nPagesPerSheet, 4);
    EXPECT_EQ(Preview().m_nSavedPagesPerSheet, 4);
  }
}

// The enabling changes only when the choice crosses between one page and several. Going from 4 to
// 8 must leave it as it is, while going to 1 and then to 2 switches it off and on.
TEST_F(LayoutPageTest, ChangingBetweenSeveralPagesLeavesTheEnablingAlone) {
  WriteSettings("[LAYOUT]\r\nPAGECOUNT=2\r\n");  // 4 pages
  Open();
  // First shown with 4 pages: as the template and the init left them.
  for (int id : kFrameAndPaper) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_FALSE(Enabled(id)) << id;  // BORDER 0

  // The frame click alone enables the lines; the page count has not changed.
  Click(ids::kBorderBox);
  EXPECT_EQ(Preview().m_nBorder, 1);
  for (int id : kLines) EXPECT_TRUE(Enabled(id)) << id;

  Choose(ids::kPagesPerSheet, 4);  // "8"
  for (int id : kFrameAndPaper) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(Preview().m_nPagesPerSheet, 8);

  // The lines go off although the box frame stays checked, and the next step depends on that check
  // having survived.
  Choose(ids::kPagesPerSheet, 0);  // back to one page: all off
  for (int id : kFrameAndPaper) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Preview().m_nPagesPerSheet, 1);

  Choose(ids::kPagesPerSheet, 1);  // "2 ": on again, lines too as "박스" is checked
  for (int id : kFrameAndPaper) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(Preview().m_nPagesPerSheet, 2);
}

// PAGECOUNT counts from 0 through 1, 2, 4, 6, 8, 9, 16, 32, so the stored 3 means six pages, not
// three.
TEST_F(LayoutPageTest, PageCountIsAPositionInTheSequence) {
  WriteSettings("[LAYOUT]\r\nPAGECOUNT=3\r\n");
  Create();  // OnInitDialog alone already tells the preview
  EXPECT_EQ(Preview().m_nPagesPerSheet, 6);
  EXPECT_EQ(Preview().m_nSavedPagesPerSheet, 6);
  EXPECT_EQ(Page().GetDlgItemText(ids::kPagesPerSheet), "6");
  // Showing the page must not change what creation already set.
  Page().show();
  EXPECT_EQ(Preview().m_nPagesPerSheet, 6);
  EXPECT_EQ(Page().m_layout.PAGECOUNT, 3);
}

// Nearly every value differs from its default, so one that is not handed over shows up. PAGECOUNT
// 7 is the last position, 32 pages, and BINDSIZE 12 becomes the margin 12 - 4 = 8.
TEST_F(LayoutPageTest, InitialisationHandsEveryLayoutValueToThePreview) {
  WriteSettings(
      "[LAYOUT]\r\nPAGECOUNT=7\r\nSOURCEPAPER=16\r\nBORDER=2\r\nLINE=1\r\nBINDCHK=1\r\n"
      "BINDSIZE=12\r\nBINDDIR=1\r\nWM1CHK=1\r\nWM2CHK=0\r\nWM3CHK=1\r\nWM4CHK=0\r\nWM5CHK=1\r\n");
  Open();
  EXPECT_EQ(Preview().m_nPagesPerSheet, 32);
  EXPECT_EQ(Preview().m_nPaperSize, 16);
  EXPECT_EQ(Preview().m_nBorder, 2);
  EXPECT_EQ(Preview().m_nLineStyle, 1);
  EXPECT_EQ(Preview().m_bBinding, 1);
  EXPECT_EQ(Preview().m_nBindingMargin, 8);
  EXPECT_EQ(Preview().m_nBindingEdge, 1);
  // The alternating pattern would expose slots that were swapped or shifted by one.
  EXPECT_EQ(UseChecks(Preview()), (std::array<int, 5>{1, 0, 1, 0, 1}));
  EXPECT_EQ(Checked(ids::kBorderFrame), 1);
  EXPECT_EQ(Checked(ids::kLineDotted), 1);
  EXPECT_EQ(Checked(ids::kShortEdge), 1);
  EXPECT_EQ(SizeText(), "12");
  for (int id : kBindingControls) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : kLines) EXPECT_TRUE(Enabled(id)) << id;
  // The arrows work on the text of their buddy, so it has to be the size edit.
  EXPECT_EQ(Page().GetUpDown(ids::kBindingSpin)->GetBuddy(), SizeEdit());
}

// --- The binding-size filter ----------------------------------------------------

class BindingSizeTest : public LayoutPageTest {
 protected:
  // Binding is switched on in the file because the edit, arrows and edge buttons are disabled
  // without it. Size 10 gives every test the known margin 6 to start from.
  void SetUp() override {
    LayoutPageTest::SetUp();
    WriteSettings("[LAYOUT]\r\nBINDCHK=1\r\nBINDSIZE=10\r\n");
    Open();
    ASSERT_TRUE(SizeEdit()->isEnabled());
    ASSERT_EQ(Preview().m_nBindingMargin, 6);
  }
};

// A refused text brings back the last accepted size and selects it, leaving member and preview
// alone. An accepted text is stored and passed on at once. Leading zeros do not hide the value:
// "041" is refused as 41. An empty text is neither case: it counts as 0, and the "0" put in its
// place is selected.
TEST_F(BindingSizeTest, AWholeNewTextIsAcceptedOrRefused) {
  struct Case {
    const char* pasted;
    const char* shown;
    std::int16_t size;
    std::int16_t margin;
    bool selected;
  };
  const Case cases[] = {
      {"40", "40", 40, 36, false},  // accepted: the preview's margin is the size less 4
      {"0", "0", 0, -4, false},    {"041", "10", 10, 6, true},  // 41: above the range
      {"41", "10", 10, 6, true},   {"a", "10", 10, 6, true},    // a letter
      {"1a", "10", 10, 6, true},   {"-1", "10", 10, 6, true},   // a sign is not a digit
      {" 5", "10", 10, 6, true},   {"99999999999", "10", 10, 6, true},
      {"", "0", 0, -4, true},  // cleared: shows "0", the preview gets -4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    // Puts each case back to 10. Without it, a refusal after the accepted "40" would restore 40
    // and not the 10 the table expects.
    PasteSize("10");
    ASSERT_EQ(Page().m_layout.BINDSIZE, 10);
    PasteSize(QString::fromLatin1(c.pasted));
    EXPECT_EQ(SizeText(), c.shown);
    EXPECT_EQ(Page().m_layout.BINDSIZE, c.size);
    EXPECT_EQ(Preview().m_nBindingMargin, c.margin);
    // Only an expected selection is tested; a case marked false makes no claim about it.
    if (c.selected) {
      EXPECT_TRUE(SizeFullySelected());
    }
  }
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());  // refusals say nothing
}

// Every key is a text change of its own, so the filter sees the intermediate texts. "4" is
// accepted with margin 0, then "41" is refused and "4" comes back selected, ready to be overtyped.
TEST_F(BindingSizeTest, TypingKeyByKeyFiltersEachKeystroke) {
  SizeEdit()->setFocus();
  SizeEdit()->selectAll();
  QTest::keyClicks(SizeEdit(), "41");  // "4" is taken, "41" refused
  EXPECT_EQ(SizeText(), "4");
  EXPECT_TRUE(SizeFullySelected());
  EXPECT_EQ(Preview().m_nBindingMargin, 0);

  QTest::keyClicks(SizeEdit(), "x");  // replaces the selection: refused
  EXPECT_EQ(SizeText(), "4");
  EXPECT_TRUE(SizeFullySelected());
  EXPECT_EQ(Preview().m_nBindingMargin, 0);

  // End drops the selection, so the next digit is appended and makes "40"; otherwise it would
  // replace the "4".
  QTest::keyClick(SizeEdit(), Qt::Key_End);
  QTest::keyClicks(SizeEdit(), "0");
  EXPECT_EQ(SizeText(), "40");
  EXPECT_EQ(Preview().m_nBindingMargin, 36);

  SizeEdit()->selectAll();
  // Deletes the whole selection in one change, so the filter sees an empty text as it does after a
  // paste of nothing.
  QTest::keyClick(SizeEdit(), Qt::Key_Backspace);  // cleared
  EXPECT_EQ(SizeText(), "0");
  EXPECT_TRUE(SizeFullySelected());
  EXPECT_EQ(Page().m_layout.BINDSIZE, 0);
  EXPECT_EQ(Preview().m_nBindingMargin, -4);
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

// The arrows have a narrower range than the filter: typing reaches 0 to 40, the arrows stop at 4
// and 30. Each step still goes through the filter, so the preview follows: 30 gives the margin 26.
TEST_F(BindingSizeTest, SpinArrowsStepWithin4To30ThroughTheFilter) {
  PasteSize("29");
  QTest::keyClick(SizeEdit(), Qt::Key_Up);
  EXPECT_EQ(SizeText(), "30");
  EXPECT_EQ(Preview().m_nBindingMargin, 26);
  QTest::keyClick(SizeEdit(), Qt::Key_Up);  // at the upper limit
  EXPECT_EQ(SizeText(), "30");
  EXPECT_EQ(Page().m_layout.BINDSIZE, 30);

  // One above the lower limit, so the first click down reaches 4 and the second has nowhere to go.
  PasteSize("5");
  dlg::UpDown* spin = Page().GetUpDown(ids::kBindingSpin);
  // A click in the lower half steps down. The point lies two pixels above the bottom edge, and the
  // upward click further on lies two below the top.
  const QPoint lowerHalf(spin->width() / 2, spin->height() - 2);
  QTest::mouseClick(spin, Qt::LeftButton, {}, lowerHalf);
  EXPECT_EQ(SizeText(), "4");
  EXPECT_EQ(Preview().m_nBindingMargin, 0);
  QTest::mouseClick(spin, Qt::LeftButton, {}, lowerHalf);  // at the lower limit
  EXPECT_EQ(SizeText(), "4");
  EXPECT_EQ(Page().m_layout.BINDSIZE, 4);
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
  EXPECT_EQ(SizeText(), "5");
  EXPECT_EQ(Preview().m_nBindingMargin, 1);
}

// A refused size puts back only the edit: choices whose handlers do not read
// back (frame, line, edge, pages per sheet, printer) stay as the user made
// them, and a later read-back agrees with what the preview shows.
TEST_F(BindingSizeTest, ARefusedSizeDoesNotUndoOtherChoices) {
  // The choices are made before the bad sizes, so a handler that rewrote all controls from the
  // members would undo them. The pages come first, since frame and lines are disabled at one page
  // and would ignore the clicks.
  Choose(ids::kPagesPerSheet, 2);  // "4"
  Click(ids::kBorderBox);
  Click(ids::kLineDotted);
  Click(ids::kShortEdge);
  // Choose fails on a position past the end, so a second printer has to exist before it can be
  // picked.
  Page().GetComboBox(ids::kPrinter)->AddString("second");
  Choose(ids::kPrinter, 1);

  // Covers both ways the edit is rewritten: a refused text and a cleared one.
  PasteSize("x");
  PasteSize("");
  EXPECT_EQ(Checked(ids::kBorderBox), 1);
  EXPECT_EQ(Checked(ids::kLineDotted), 1);
  EXPECT_EQ(Checked(ids::kShortEdge), 1);
  EXPECT_EQ(Page().GetDlgItemText(ids::kPagesPerSheet), "4");
  EXPECT_EQ(Page().GetDlgItemText(ids::kPrinter), "second");

  // Reads the controls into the members. Comparing these with the preview shows that both agree
  // after the refusals; PAGECOUNT 2 is the position of "4".
  ASSERT_TRUE(Page().UpdateData(true));
  EXPECT_EQ(Page().m_layout.BORDER, Preview().m_nBorder);
  EXPECT_EQ(Page().m_layout.LINE, Preview().m_nLineStyle);
  EXPECT_EQ(Page().m_layout.BINDDIR, Preview().m_nBindingEdge);
  EXPECT_EQ(Page().m_layout.PAGECOUNT, 2);
  EXPECT_EQ(Page().m_strPrinter, "second");
}

// --- Checks ---------------------------------------------------------------------

TEST_F(LayoutPageTest, BindingCheckSwitchesTheSizeItsArrowsAndTheEdges) {
  // Without a file the binding starts off, so the first click switches it on and the second off.
  Open();
  Click(ids::kBindingCheck);
  for (int id : kBindingControls) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(Page().m_layout.BINDCHK, 1);
  EXPECT_EQ(Preview().m_bBinding, 1);
  // A click must change the saved value together with the shown one.
  EXPECT_EQ(Preview().m_bSavedBinding, 1);

  Click(ids::kBindingCheck);
  for (int id : kBindingControls) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Page().m_layout.BINDCHK, 0);
  EXPECT_EQ(Preview().m_bBinding, 0);
  EXPECT_EQ(Preview().m_bSavedBinding, 0);
}

TEST_F(LayoutPageTest, EachUseCheckFlipsItsOwnSlotOnly) {
  Open();
  // The ids of the use checks are consecutive, so 2 past the first is the third check, which
  // belongs to position 2 in WMCHK and in the preview.
  const int wm3 = ids::kUseWatermark1 + 2;
  Click(wm3);
  EXPECT_EQ(Page().m_layout.WMCHK[2], 1);
  EXPECT_EQ(UseChecks(Preview()), (std::array<int, 5>{0, 0, 1, 0, 0}));
  Click(wm3);
  EXPECT_EQ(Page().m_layout.WMCHK[2], 0);
  EXPECT_EQ(UseChecks(Preview()), (std::array<int, 5>{0, 0, 0, 0, 0}));

  // Sets the checks one after another; the final array shows that no click cleared an earlier one.
  for (int k = 1; k <= 5; ++k) Click(ids::kUseWatermark1 + k - 1);
  EXPECT_EQ(UseChecks(Preview()), (std::array<int, 5>{1, 1, 1, 1, 1}));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Checked(ids::kUseWatermark1 + k - 1), 1) << k;
}

TEST_F(LayoutPageTest, FrameLineEdgeAndPaperGoStraightToThePreview) {
  // Several pages and binding are both needed here: clicks on disabled buttons are ignored, so the
  // frame and edge clicks would otherwise do nothing.
  WriteSettings("[LAYOUT]\r\nPAGECOUNT=2\r\nBINDCHK=1\r\n");
  Open();
  // Comes before the line clicks, because the file leaves BORDER at none and the lines are
  // disabled until a frame is chosen.
  Click(ids::kBorderFrame);
  EXPECT_EQ(Preview().m_nBorder, 2);
  Click(ids::kLineDotted);
  EXPECT_EQ(Preview().m_nLineStyle, 1);
  Click(ids::kLineSolid);
  EXPECT_EQ(Preview().m_nLineStyle, 0);
  Click(ids::kShortEdge);
  EXPECT_EQ(Preview().m_nBindingEdge, 1);
  Click(ids::kLongEdge);
  EXPECT_EQ(Preview().m_nBindingEdge, 0);
  Click(ids::kBorderNone);
  EXPECT_EQ(Preview().m_nBorder, 0);
  for (int id : kLines) EXPECT_FALSE(Enabled(id)) << id;

  Choose(ids::kPaper, 8);  // "Letter"
  // The paper handler also updates the page's member, so both are checked.
  EXPECT_EQ(Page().m_layout.SOURCEPAPER, 8);
  EXPECT_EQ(Preview().m_nPaperSize, 8);
}

// --- Showing, keys --------------------------------------------------------------

TEST_F(LayoutPageTest, ReturningFromAWatermarkTabRestoresPagesAndBinding) {
  WriteSettings("[LAYOUT]\r\nPAGECOUNT=4\r\nBINDCHK=1\r\nBINDSIZE=10\r\n");
  Open();
  // Hidden first so that the later show is a real second showing.
  Page().hide();
  // What a watermark tab does while it is shown: one page, no binding, temporary.
  Preview().SetPagesPerSheet(1, 100);
  Preview().SetBinding(0, 100);
  ASSERT_EQ(Preview().m_nPagesPerSheet, 1);

  // Showing the page again must bring back its own values: position 4 means 8 pages, and binding
  // is on. The enabling must match them too, not the temporary single page.
  Page().show();
  EXPECT_EQ(Preview().m_nPagesPerSheet, 8);
  EXPECT_EQ(Preview().m_nSavedPagesPerSheet, 8);
  EXPECT_EQ(Preview().m_bBinding, 1);
  EXPECT_EQ(Preview().m_bSavedBinding, 1);
  for (int id : kFrameAndPaper) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : kBindingControls) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(LayoutPageTest, EnterAndEscapeLeaveThePageOpenAndUnchanged) {
  WriteSettings("[LAYOUT]\r\nPAGECOUNT=2\r\nBINDCHK=1\r\nBINDSIZE=7\r\n");
  Open();
  Click(ids::kBorderBox);  // no read-back: the member stays behind until one
  // Taken after the click, while BORDER in the member is still 0 and the preview already has 1. If
  // a key caused a read-back, the member would become 1 and the comparison below would fail.
  const settings::LayoutSettings before = Page().m_layout;
  // The keys are sent to the edit, to a drop-list and to the page itself, since each may handle
  // Enter and Escape differently before the page sees them.
  for (QWidget* target : {static_cast<QWidget*>(SizeEdit()), Item(ids::kPagesPerSheet),
                          static_cast<QWidget*>(&Page())}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      target->setFocus();
      QTest::keyClick(target, key);
      EXPECT_TRUE(Page().isVisible()) << key;
      EXPECT_TRUE(Page().IsCreated());
    }
  }
  EXPECT_EQ(Page().m_layout, before);  // Enter read nothing back (the base OnOK would)
  EXPECT_EQ(SizeText(), "7");
  EXPECT_EQ(Checked(ids::kBorderBox), 1);
  EXPECT_EQ(Preview().m_nBorder, 1);
  // Neither a dialog nor a message box may appear in answer to the keys.
  EXPECT_TRUE(dlg::TestSeam::Dialogs().empty());
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

TEST_F(LayoutPageTest, LibraryButtonLendsThePreviewAndTheFivePagesToTheLibraryDialog) {
  std::array<std::unique_ptr<CWatermarkPage>, 5> pages;
  Create();
  for (int k = 0; k < 5; ++k) {
    // The pages are numbered from 1 but stored from 0, so page k + 1 stands at position k.
    pages[k] = std::make_unique<CWatermarkPage>(k + 1);
    Page().m_pWatermarkPage[k] = pages[k].get();
  }
  Page().show();
  bool lent = false;
  // Queued ahead of the click, because the library dialog is modal and the callback runs while the
  // click is still being handled.
  dlg::TestSeam::QueueModal([&](dlg::Dialog& d) {
    auto* library = dynamic_cast<CWatermarkListDlg*>(&d);
    // A failed assertion leaves only this callback; `lent` then stays false and the check after
    // the click fails as well.
    ASSERT_NE(library, nullptr);
    lent = library->m_pPreview == &Preview() &&
           std::equal(library->m_pWatermarkPage.begin(), library->m_pWatermarkPage.end(),
                      Page().m_pWatermarkPage.begin());
  });
  Click(ids::kLibrary);
  EXPECT_TRUE(lent);
  ASSERT_EQ(dlg::TestSeam::Dialogs().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Dialogs()[0].templateId, res::kWatermarkLibraryDialog);
  EXPECT_TRUE(Page().isVisible());
  // `pages` is local and is destroyed at the end of this body, earlier than the fixture's TearDown
  // would detach the page.
  Page().DestroyWindow();  // before the pages it points at go
}

// --- The file ---------------------------------------------------------------------

TEST_F(LayoutPageTest, HandEditedValuesOutsideTheirRangesShowAsAbsentKeys) {
  // Most values lie just outside their range: PAGECOUNT 8 follows the last position 7, and
  // BINDSIZE 41 follows 40. 65537 would turn into a valid 1 if cut to 16 bits, and 99999999999
  // does not fit 32 bits. WM4CHK is the one valid value and must survive among bad neighbours.
  WriteSettings(
      "[LAYOUT]\r\nPAGECOUNT=8\r\nSOURCEPAPER=17\r\nBORDER=65537\r\nLINE=-1\r\nBINDCHK=2\r\n"
      "BINDSIZE=41\r\nBINDDIR=2\r\nWM1CHK=2\r\nWM2CHK=-1\r\nWM3CHK=7\r\nWM4CHK=1\r\n"
      "WM5CHK=99999999999\r\n");
  Open();
  EXPECT_EQ(Page().GetDlgItemText(ids::kPagesPerSheet), "1  ");
  EXPECT_EQ(Page().GetDlgItemText(ids::kPaper), "Default");
  EXPECT_EQ(Checked(ids::kBorderNone), 1);
  EXPECT_EQ(Checked(ids::kLineSolid), 1);
  EXPECT_EQ(Checked(ids::kBindingCheck), 0);
  EXPECT_EQ(Checked(ids::kLongEdge), 1);
  EXPECT_EQ(SizeText(), "0");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Checked(ids::kUseWatermark1 + k - 1), k == 4) << k;

  EXPECT_EQ(Preview().m_nPagesPerSheet, 1);
  EXPECT_EQ(Preview().m_nSavedPagesPerSheet, 1);
  EXPECT_EQ(Preview().m_nPaperSize, 0);
  EXPECT_EQ(Preview().m_nBorder, 0);
  EXPECT_EQ(Preview().m_nLineStyle, 0);
  EXPECT_EQ(Preview().m_bBinding, 0);
  EXPECT_EQ(Preview().m_nBindingMargin, -4);
  EXPECT_EQ(Preview().m_nBindingEdge, 0);
  EXPECT_EQ(UseChecks(Preview()), (std::array<int, 5>{0, 0, 0, 1, 0}));

  // What the page showed is what gets written back.
  Preview().SaveLayout();
  // A default object stands for a file with no keys; only the fourth use check differs from it.
  settings::LayoutSettings expected;
  expected.WMCHK[3] = 1;
  EXPECT_EQ(settings::ReadLayoutSettings(m_path), expected);
}

TEST_F(LayoutPageTest, ChoicesPersistThroughTheSavedLayout) {
  Open();
  // The order matters, as disabled buttons ignore clicks: several pages enable the frames, the box
  // frame enables the lines, and the binding check enables the edges.
  Choose(ids::kPagesPerSheet, 6);  // "16"
  Choose(ids::kPaper, 2);          // "A4"
  Click(ids::kBorderBox);
  Click(ids::kLineDotted);
  Click(ids::kBindingCheck);
  PasteSize("12");
  Click(ids::kShortEdge);
  Click(ids::kUseWatermark1 + 1);
  Preview().SaveLayout();  // the main dialog's first step at exit

  // The constructor reads the settings file, so a second page sees what was saved and not what the
  // first still holds in its members.
  CLayoutPage restarted;
  const settings::LayoutSettings& l = restarted.m_layout;
  // The position of "16" in the list is stored, not the number of pages.
  EXPECT_EQ(l.PAGECOUNT, 6);
  EXPECT_EQ(l.SOURCEPAPER, 2);
  EXPECT_EQ(l.BORDER, 1);
  EXPECT_EQ(l.LINE, 1);
  EXPECT_EQ(l.BINDCHK, 1);
  EXPECT_EQ(l.BINDSIZE, 12);
  EXPECT_EQ(l.BINDDIR, 1);
  EXPECT_EQ(l.WMCHK, (std::array<int, 5>{0, 1, 0, 0, 0}));
}

}  // namespace
