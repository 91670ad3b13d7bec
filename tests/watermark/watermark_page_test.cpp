// The watermark tabs' flows, driven through their controls offscreen and read
// back through the preview's state and the settings file.
#include "watermark/watermark_page.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"
#include "res/resource_ids.h"
#include "watermark/watermark_page_test_support.h"

namespace {

using namespace res::wmpage;
using dlg::Notify;
using wmtest::Cp;
using wmtest::Section;

// Three entries; B has a position, C is centred.
std::string ThreeEntries() {
  return Section("WM1", "MSG=A\r\nANGLE=10\r\nFONT=3\r\nFNTSZ=50\r\nFNTSHD=40") +
         Section("WM2",
                 "MSG=B\r\nANGLE=30\r\nXRELPOS=20\r\nYRELPOS=-10\r\nFONT=13\r\nFNTSZ=120"
                 "\r\nFNTSHD=70\r\nOUTLINE=1") +
         Section("WM3", "MSG=" + Cp("가나다") + "\r\nANGLE=-45\r\nFNTSHD=0");
}

// All pages of a test share one settings file, one preview and one host widget. Page k uses slot k
// - 1 of the preview, so page 3 is read back through index 2. A test writes the file before it
// calls MakePage(), because Create() already fills the list and the entries from it.
class WatermarkPageTest : public ::testing::Test {
 protected:
  // The seam is reached through static calls and its state outlasts a test, so it is reset both
  // before and after each one.
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
  }
  void TearDown() override { dlg::TestSeam::Reset(); }

  // Page k hosted in a plain widget, created (hidden) as the main dialog does.
  CWatermarkPage& MakePage(int k) {
    // The vector holds pointers, so the returned reference stays good when later pages make the
    // vector grow.
    auto& page = *m_pages.emplace_back(std::make_unique<CWatermarkPage>(k));
    // Path and preview must be set before Create(), which reads the library and sets the slot's
    // selection.
    page.m_pIniPath = &m_ini.path();
    page.m_pPreview = &m_preview;
    // An ASSERT would not compile here, since it returns without a value; a failed Create() is
    // reported and the test goes on.
    EXPECT_TRUE(page.Create(&m_host));
    return page;
  }
  // The tab comes to the front.
  static void Show(CWatermarkPage& page) { page.show(); }
  // The row is set first and the notification sent after it, so the page's handler already finds
  // the new row.
  static void Choose(CWatermarkPage& page, int position) {
    page.GetListBox(kList)->SetCurSel(position);
    page.SendNotify(kList, Notify::SelChange);
  }
  static std::string Text(CWatermarkPage& page, int id) { return page.GetDlgItemText(id); }
  // Adds to the text that is there, whereas setText() replaces it: "-" followed by "7" gives "-7".
  // The end(false) call drops any selection, which insert() would otherwise overwrite.
  static void Type(CWatermarkPage& page, int id, const char* text) {
    QLineEdit* edit = page.GetEdit(id);
    edit->end(false);
    edit->insert(QString::fromLatin1(text));
  }
  // An empty field counts as not selected; without the second test its empty selection would equal
  // its empty text.
  static bool AllSelected(CWatermarkPage& page, int id) {
    QLineEdit* edit = page.GetEdit(id);
    return edit->selectedText() == edit->text() && !edit->text().isEmpty();
  }
  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const dlg::ShownMessage& m : dlg::TestSeam::Messages()) texts.push_back(m.text);
    return texts;
  }

  // The pages hold pointers to this file's path and to the preview. Members are destroyed in
  // reverse order, so these two must also stay above m_pages.
  wmtest::TempIni m_ini;
  CPreviewCtrl m_preview;
  QWidget m_host;  // declared before the pages: they leave it before it goes
  std::vector<std::unique_ptr<CWatermarkPage>> m_pages;
};

// The TAB1 section carries its own copy of the entry's values, and these win over the library: WM2
// has angle 30, the tab 25, and 25 is what has to appear in the fields and in the slot.
TEST_F(WatermarkPageTest, StartWithTab1List2ShowsEntryTwoOnceTheTabIsShown) {
  m_ini.Write(ThreeEntries() + Section("TAB1",
                                       "ONLYPAGECHECK=1\r\nLIST=2\r\nMSG=x\r\nANGLE=25"
                                       "\r\nXRELPOS=20\r\nYRELPOS=-10\r\nFONT=13"
                                       "\r\nFNTSZ=120\r\nFNTSHD=70\r\nOUTLINE=1"));
  // Eight pages and a binding differ from the 1 and 0 expected once the tab is shown, so the
  // temporary values and the saved ones can be told apart below.
  m_preview.SetPagesPerSheet(8, 0);
  m_preview.SetBinding(1, 0);
  CWatermarkPage& page = MakePage(1);
  EXPECT_EQ(page.m_bFirstPageOnly, 1);
  // Created, not yet shown: the list on "<None>", the preview already holds 2.
  EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), 0);
  // Row 0 is "<None>" and the three entries follow, so row n of the list is entry n in m_entries.
  EXPECT_EQ(page.GetListBox(kList)->GetCount(), 4);
  EXPECT_EQ(m_preview.GetWatermarkSelection(0), 2);
  EXPECT_EQ(m_preview.m_slots[0].m_strText, "");
  EXPECT_FALSE(page.GetDlgItem(kFont)->isEnabled());

  Show(page);
  EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), 2);
  EXPECT_EQ(Text(page, kText), "B");
  EXPECT_EQ(Text(page, kAngle), "25");
  EXPECT_EQ(page.GetTrackbar(kAngleSlider)->GetPos(), 25);
  EXPECT_EQ(Text(page, kXPos), "20");
  EXPECT_EQ(Text(page, kYPos), "-10");
  EXPECT_TRUE(page.IsDlgButtonChecked(kRelative));
  EXPECT_TRUE(page.GetDlgItem(kFont)->isEnabled());
  EXPECT_TRUE(page.GetDlgItem(kXPos)->isEnabled());
  EXPECT_TRUE(page.IsDlgButtonChecked(kShowOwn));
  EXPECT_TRUE(page.IsDlgButtonChecked(kFirstPageOnly));

  EXPECT_EQ(m_preview.m_bLoaded[0], 1);
  EXPECT_EQ(m_preview.m_nPagesPerSheet, 1);
  EXPECT_EQ(m_preview.m_bBinding, 0);
  EXPECT_EQ(m_preview.m_nSavedPagesPerSheet, 8);  // temporary values only
  EXPECT_EQ(m_preview.m_bSavedBinding, 1);
  EXPECT_EQ(m_preview.m_slots[0].m_strText, "B");
  EXPECT_EQ(m_preview.m_slots[0].m_values.angle, 25);
  EXPECT_EQ(m_preview.m_slots[0].m_values.x, 20);
  EXPECT_EQ(m_preview.m_slots[0].m_values.y, -10);
  EXPECT_EQ(m_preview.PrinterFont(0), 120);  // font row 13
  EXPECT_EQ(m_preview.m_bItalic[0], 1);
  EXPECT_EQ(m_preview.m_slots[0].m_values.size, 120);
  EXPECT_EQ(m_preview.m_slots[0].m_values.shade, 70);
  // The shade is a percentage in steps of ten, which gives the colour's index: 70 / 10 = 7.
  EXPECT_EQ(m_preview.m_crShade[0], page.FontDlg().m_shadeCombo.m_colors[7]);
  EXPECT_EQ(m_preview.m_slots[0].m_values.outline, 1);
  // The font dialog will open on the entry's values.
  EXPECT_EQ(page.FontDlg().m_nFontIndex, 13);
  EXPECT_EQ(page.FontDlg().m_nShadeIndex, 7);
  EXPECT_EQ(page.FontDlg().m_strFontSize, "120");
  EXPECT_EQ(page.FontDlg().m_bOutline, 1);
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

// Each page keeps its own rows, so the 45 from TAB2 replaces the angle only in page 2's copy of
// entry 2, while page 1 still has the library's 30. The selection goes to slot 1 alone.
TEST_F(WatermarkPageTest, Tab2OverlayStaysOnPageTwo) {
  m_ini.Write(ThreeEntries() + Section("TAB2", "LIST=2\r\nANGLE=45"));
  CWatermarkPage& page1 = MakePage(1);
  CWatermarkPage& page2 = MakePage(2);
  EXPECT_EQ(page2.m_entries[2].angle, 45);
  EXPECT_EQ(page1.m_entries[2].angle, 30);
  EXPECT_EQ(m_preview.GetWatermarkSelection(1), 2);
  EXPECT_EQ(m_preview.GetWatermarkSelection(0), 0);
  // Asks isHidden() and not isVisible(): the pages are created but not shown, so none of their
  // controls is visible yet.
  EXPECT_TRUE(page2.GetDlgItem(kSpareCheck)->isHidden());
  EXPECT_FALSE(page1.GetDlgItem(kSpareCheck)->isHidden());
}

// The fields go back to 0 and are greyed, but the slider keeps 30. Nothing may take the slider's
// position for the angle while "<None>" is chosen.
TEST_F(WatermarkPageTest, ChoosingNoneClearsTheTabAndLeavesTheSliderWhereItWas) {
  m_ini.Write(ThreeEntries() + Section("TAB3", "LIST=2\r\nANGLE=30\r\nXRELPOS=20\r\nYRELPOS=-10"));
  CWatermarkPage& page = MakePage(3);
  Show(page);
  ASSERT_EQ(m_preview.m_slots[2].m_strText, "B");
  Choose(page, 0);
  EXPECT_EQ(Text(page, kText), "");
  EXPECT_EQ(Text(page, kAngle), "0");
  EXPECT_EQ(Text(page, kXPos), "0");
  EXPECT_EQ(Text(page, kYPos), "0");
  EXPECT_TRUE(page.IsDlgButtonChecked(kCentre));
  for (int id :
       {kAngleSlider, kAngle, kCentre, kRelative, kXPos, kYPos, kXSpin, kYSpin, kText, kFont})
    EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
  // This box belongs to the tab and not to the entry, so it stays usable without a watermark.
  EXPECT_TRUE(page.GetDlgItem(kFirstPageOnly)->isEnabled());
  EXPECT_EQ(page.GetTrackbar(kAngleSlider)->GetPos(), 30);
  EXPECT_EQ(m_preview.GetWatermarkSelection(2), 0);
  EXPECT_EQ(m_preview.m_slots[2].m_strText, "");
}

// The angle field: what is typed, what the field, slider, row and preview show.
TEST_F(WatermarkPageTest, AngleFieldFiltersTypedText) {
  struct Case {
    const char* name;
    std::vector<const char*> typed;  // each replaces the field's text
    const char* field;
    int angle;  // slider, row and preview
    // Whether the whole text ends up selected, so that the next key replaces it. The table expects
    // this wherever the page itself has put a text in the field.
    bool selected;
  };
  // A lone "-" may be the start of a negative number, so it stays and nothing else moves from 30.
  // Text that cannot become a valid angle is replaced by the last good value: "95" turns back into
  // "30". An emptied field counts as 0 and that 0 is stored, unlike in the x field.
  const Case cases[] = {
      {"lone minus changes nothing", {"-"}, "-", 30, false},
      {"minus then 4", {"-", "-4"}, "-4", -4, false},
      {"95 is out of range", {"95"}, "30", 30, true},
      {"9a breaks the digits", {"9a"}, "30", 30, true},
      {"minus inside", {"4-"}, "30", 30, true},
      {"many digits", {"99999999999999"}, "30", 30, true},
      {"emptied", {""}, "0", 0, true},
      {"-90 is the end", {"-90"}, "-90", -90, false},
  };
  // Pages of earlier rounds stay alive in m_pages and share slot 0, so each round chooses row 2
  // again and checks for 30 before it types.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_ini.Write(ThreeEntries());
    CWatermarkPage& page = MakePage(1);
    Show(page);
    Choose(page, 2);
    ASSERT_EQ(m_preview.m_slots[0].m_values.angle, 30);
    for (const char* t : c.typed) page.GetEdit(kAngle)->setText(QString::fromLatin1(t));
    EXPECT_EQ(Text(page, kAngle), c.field);
    EXPECT_EQ(page.GetTrackbar(kAngleSlider)->GetPos(), c.angle);
    EXPECT_EQ(page.m_entries[2].angle, c.angle);
    EXPECT_EQ(m_preview.m_slots[0].m_values.angle, c.angle);
    EXPECT_EQ(AllSelected(page, kAngle), c.selected);
    EXPECT_TRUE(dlg::TestSeam::Messages().empty());
  }
}

TEST_F(WatermarkPageTest, SliderMovesWriteTheAngleEverywhere) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(1);
  Show(page);
  Choose(page, 1);
  dlg::Trackbar* slider = page.GetTrackbar(kAngleSlider);
  // Entry 1 starts at 10; a page step adds 10 and the single step back takes 1, so the angle goes
  // 10, 20, 19.
  slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Text(page, kAngle), "20");
  slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(m_preview.m_slots[0].m_values.angle, 19);
  EXPECT_EQ(page.m_entries[1].angle, 19);
  // A row angle outside -90..90 comes back clamped by the slider.
  page.m_entries[3].angle = 120;
  Choose(page, 3);
  EXPECT_EQ(page.m_entries[3].angle, 90);
  EXPECT_EQ(m_preview.m_slots[0].m_values.angle, 90);
}

// The x field differs from the angle field when emptied: it shows "0", but the row and the preview
// keep 20 until a number is typed.
TEST_F(WatermarkPageTest, XFieldCases) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(1);
  Show(page);
  Choose(page, 2);  // x 20, y -10
  page.GetEdit(kXPos)->setText("");
  EXPECT_EQ(Text(page, kXPos), "0");
  EXPECT_TRUE(AllSelected(page, kXPos));
  EXPECT_EQ(page.m_entries[2].x, 20);  // kept until a number is typed
  EXPECT_EQ(m_preview.m_slots[0].m_values.x, 20);

  // The range ends at 150, so 151 is refused. The field falls back to the "0" it showed last and
  // not to the 20 still stored in the row.
  page.GetEdit(kXPos)->setText("151");
  EXPECT_EQ(Text(page, kXPos), "0");  // the last accepted value
  page.GetEdit(kXPos)->setText("-");
  EXPECT_EQ(m_preview.m_slots[0].m_values.x, 20);
  // Appended to the "-" left in the field, this makes "-7", the first text since the emptying that
  // reaches the row.
  Type(page, kXPos, "7");
  EXPECT_EQ(m_preview.m_slots[0].m_values.x, -7);
  EXPECT_EQ(page.m_entries[2].x, -7);
  EXPECT_EQ(m_preview.m_slots[0].m_values.y, -10);

  // Starts one below the upper end: the first step reaches 150 and the second has to stay there,
  // neither wrapping round nor raising a message.
  page.GetEdit(kYPos)->setText("149");
  dlg::UpDown* spin = page.GetUpDown(kYSpin);
  spin->Step(+1);
  EXPECT_EQ(Text(page, kYPos), "150");
  spin->Step(+1);
  EXPECT_EQ(Text(page, kYPos), "150");
  EXPECT_EQ(page.m_entries[2].y, 150);
  EXPECT_EQ(m_preview.m_slots[0].m_values.y, 150);
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

// Centring zeroes x and y in the row and in the slot, while the greyed fields go on showing 20 and
// -10. The position is therefore not lost, and kRelative can put it back.
TEST_F(WatermarkPageTest, CentreAndRelativeTakeThePositionAwayAndBack) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(4);
  Show(page);
  Choose(page, 2);
  page.GetButton(kCentre)->click();
  EXPECT_EQ(m_preview.m_slots[3].m_values.x, 0);
  EXPECT_EQ(m_preview.m_slots[3].m_values.y, 0);
  // The values stand in the order angle, x, y, font, size, shade, outline. Only x and y differ
  // from what WM2 holds.
  EXPECT_EQ(page.m_entries[2], (model::WatermarkValues{30, 0, 0, 13, 120, 70, 1}));
  EXPECT_EQ(Text(page, kXPos), "20");
  EXPECT_EQ(Text(page, kYPos), "-10");
  EXPECT_FALSE(page.GetDlgItem(kXPos)->isEnabled());
  EXPECT_FALSE(page.GetDlgItem(kYSpin)->isEnabled());
  page.GetButton(kRelative)->click();
  EXPECT_EQ(m_preview.m_slots[3].m_values.x, 20);
  EXPECT_EQ(m_preview.m_slots[3].m_values.y, -10);
  EXPECT_EQ(page.m_entries[2].x, 20);
  EXPECT_EQ(page.m_entries[2].y, -10);
  EXPECT_TRUE(page.GetDlgItem(kXPos)->isEnabled());

  // Entry 1 has no position keys. With x and y both 0 the page picks kCentre by itself and greys
  // the position fields, but leaves the angle usable.
  Choose(page, 1);  // x and y 0
  EXPECT_TRUE(page.IsDlgButtonChecked(kCentre));
  EXPECT_FALSE(page.GetDlgItem(kXPos)->isEnabled());
  EXPECT_TRUE(page.GetDlgItem(kAngle)->isEnabled());
}

// Shade 0 is stored as 0 but drawn with colour 1, the 10 % grey. Colour 0 is the white of an
// emptied slot, in which the text could not be seen.
TEST_F(WatermarkPageTest, FontDialogAtShadeZeroShowsTheTenPercentGrey) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(1);
  Show(page);
  Choose(page, 1);
  const std::vector<COLORREF>& colors = page.FontDlg().m_shadeCombo.m_colors;
  // One colour for each ten percent from 0 to 100.
  ASSERT_EQ(colors.size(), 11u);
  // Must be queued before the click, because the click runs the dialog and the queued function
  // then works its controls.
  dlg::TestSeam::QueueModal([](dlg::Dialog& d) {
    d.GetComboBox(res::wmfont::kShade)->SetCurSel(0);
    d.GetComboBox(res::wmfont::kFace)->SetCurSel(35);
    d.GetButton(res::wmfont::kOk)->click();
  });
  page.GetButton(kFont)->click();
  EXPECT_EQ(m_preview.m_crShade[0], colors[1]);
  EXPECT_EQ(m_preview.m_slots[0].m_values.shade, 0);
  EXPECT_EQ(page.m_entries[1].shade, 0);
  EXPECT_EQ(page.m_entries[1].font, 35);
  EXPECT_EQ(m_preview.PrinterFont(0), 193);
  EXPECT_EQ(page.m_entries[1].size, 50);  // the entry's size, untouched

  // Cancel changes nothing.
  const model::WatermarkValues row = page.m_entries[1];
  // The dialog ends with IDCANCEL after its shade was moved to 9, so the row must equal the copy
  // taken before and the colour must still be the one from shade 0.
  dlg::TestSeam::QueueModal(
      [](dlg::Dialog& d) { d.GetComboBox(res::wmfont::kShade)->SetCurSel(9); }, dlg::IDCANCEL);
  page.GetButton(kFont)->click();
  EXPECT_EQ(page.m_entries[1], row);
  EXPECT_EQ(m_preview.m_crShade[0], colors[1]);

  // An entry read with shade 0 is shown in the 10 % grey as well.
  Choose(page, 3);
  EXPECT_EQ(m_preview.m_crShade[0], colors[1]);
  EXPECT_EQ(m_preview.m_slots[0].m_values.shade, 0);
}

// Indexes are clamped, stored values are not. Font 99 is taken as row 65 and shade 250 as colour
// 10, yet the slot and the file keep 99 and 250, so merely showing an entry never alters it.
TEST_F(WatermarkPageTest, ValuesOutsideTheTablesAreClampedForIndexingAndKeptAsRead) {
  m_ini.Write(Section("WM1", "MSG=A\r\nFONT=99\r\nFNTSHD=250") +
              Section("WM2", "MSG=B\r\nFONT=-3\r\nFNTSHD=-20"));
  CWatermarkPage& page = MakePage(2);
  Show(page);
  Choose(page, 1);
  // A second preview is given font row 65 directly and supplies the expected number, so the test
  // need not repeat what the table holds for that row.
  CPreviewCtrl reference;
  reference.SetWatermarkFont(65, 0);
  EXPECT_EQ(m_preview.PrinterFont(1), reference.PrinterFont(0));
  EXPECT_EQ(m_preview.m_crShade[1], page.FontDlg().m_shadeCombo.m_colors[10]);
  EXPECT_EQ(m_preview.m_slots[1].m_values.shade, 250);
  EXPECT_EQ(page.FontDlg().m_nFontIndex, 65);
  EXPECT_EQ(page.FontDlg().m_nShadeIndex, 10);
  Choose(page, 2);
  EXPECT_EQ(m_preview.PrinterFont(1), 20);
  // Shade -20 is clamped to colour 0. Only a shade of exactly 0 is moved on to colour 1.
  EXPECT_EQ(m_preview.m_crShade[1], page.FontDlg().m_shadeCombo.m_colors[0]);
  // Goes back to entry 1, because leaving the page saves the values of the chosen entry.
  Choose(page, 1);
  page.DestroyWindow();
  EXPECT_EQ(m_ini.Int("TAB2", "FONT"), 99);
  EXPECT_EQ(m_ini.Int("TAB2", "FNTSHD"), 250);
}

TEST_F(WatermarkPageTest, FirstPageOnlyTwiceLeavesItAsItWas) {
  CWatermarkPage& page = MakePage(5);
  Show(page);
  ASSERT_EQ(page.m_bFirstPageOnly, 0);
  page.GetButton(kFirstPageOnly)->click();
  EXPECT_EQ(page.m_bFirstPageOnly, 1);
  page.GetButton(kFirstPageOnly)->click();
  EXPECT_EQ(page.m_bFirstPageOnly, 0);
  // A third click leaves the box on, so the 1 in the file cannot be mistaken for the starting
  // value.
  page.GetButton(kFirstPageOnly)->click();
  page.DestroyWindow();
  EXPECT_EQ(m_ini.Int("TAB5", "ONLYPAGECHECK"), 1);
}

// The flag is kept for each slot: page 3 changes index 2 and leaves index 0 alone.
TEST_F(WatermarkPageTest, ShowAllAndShowOwnSetTheSlotsFlag) {
  CWatermarkPage& page = MakePage(3);
  Show(page);
  page.GetButton(kShowAll)->click();
  EXPECT_EQ(m_preview.m_bShowAll[2], 1);
  EXPECT_EQ(m_preview.m_bShowAll[0], 0);
  page.GetButton(kShowOwn)->click();
  EXPECT_EQ(m_preview.m_bShowAll[2], 0);
}

// A lone "-" in x or in the angle while the list is clicked: each page reads
// its fields in its own order, so the list is read back (and the click kept)
// only on the pages that read it before the field that fails. Page 1 reads
// text, angle, x, ..., list; pages 2, 3 and 5 angle first, the list before x;
// page 4 the list before both.
TEST_F(WatermarkPageTest, LoneMinusStopsTheReadingInThePagesOwnOrder) {
  struct Case {
    int page;
    int field;
    // The row selected after the click on 3: it stays 3 when the list was read before the bad
    // field, and goes back to 1 when the reading stopped earlier.
    int listAfterClick;
  };
  const Case cases[] = {
      {1, kXPos, 1},  {2, kXPos, 3},  {3, kXPos, 3},  {4, kXPos, 3},  {5, kXPos, 3},
      {1, kAngle, 1}, {2, kAngle, 1}, {3, kAngle, 1}, {4, kAngle, 3}, {5, kAngle, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " field " << c.field);
    // Messages of the previous case must go, or they would satisfy the check for a prompt further
    // down.
    dlg::TestSeam::Reset();
    m_ini.Write(ThreeEntries());
    CWatermarkPage& page = MakePage(c.page);
    Show(page);
    Choose(page, 2);
    Choose(page, 1);
    // Entry 1 is centred and its position fields are greyed, so the test enables the fields it
    // needs; a user could only type into an enabled one.
    page.GetEdit(kYPos)->setEnabled(true);
    page.GetEdit(c.field)->setEnabled(true);
    page.GetEdit(c.field)->setText("-");
    Choose(page, 3);
    ASSERT_FALSE(dlg::TestSeam::Messages().empty());
    EXPECT_EQ(dlg::TestSeam::Messages().front().text, "Please enter an integer.");
    EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), c.listAfterClick);
    // The preview must follow the list in both outcomes, or the picture would show another entry
    // than the one marked.
    EXPECT_EQ(m_preview.GetWatermarkSelection(c.page - 1), c.listAfterClick);
  }
}

TEST_F(WatermarkPageTest, TextFieldNeverKeepsFocusAndTakesNoTextFromOutside) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(1);
  // Qt reports a focus widget only for the active window, so the host has to be shown and
  // activated first.
  m_host.show();
  QApplication::setActiveWindow(&m_host);
  Show(page);
  Choose(page, 2);
  QLineEdit* edit = page.GetEdit(kText);
  edit->setFocus(Qt::MouseFocusReason);
  // Lets a focus change that was posted as an event take place before the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), page.GetDlgItem(kList));

  EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(edit->acceptDrops());
  // A middle click would paste the X11 selection.
  QApplication::clipboard()->setText("pasted", QClipboard::Selection);
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::MiddleButton,
                    Qt::MiddleButton, Qt::NoModifier);
  // Qt's line edit pastes the selection when the middle button is released, so the press alone
  // would not test this. On platforms without such a selection there is nothing to paste.
  QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::MiddleButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &press);
  QApplication::sendEvent(edit, &release);
  EXPECT_EQ(Text(page, kText), "B");
  EXPECT_EQ(page.GetListBox(kList)->GetText(2), "B");
}

// A change made by setText() runs from the field to the list item and on to the preview's slot.
TEST_F(WatermarkPageTest, TextChangedFromTheProgramRenamesTheListItemAndThePreview) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(3);
  Show(page);
  Choose(page, 2);
  page.GetEdit(kText)->setText("BZ");
  EXPECT_EQ(page.GetListBox(kList)->GetText(2), "BZ");
  // The renamed item must keep its row and the selection, since the row number ties the list to
  // m_entries.
  EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), 2);
  EXPECT_EQ(m_preview.m_slots[2].m_strText, "BZ");
}

TEST_F(WatermarkPageTest, PageOneShowsAnOverlongNameWholeWithoutPrompts) {
  // Fourteen Hangul syllables take two bytes each in cp949 and the eight letters one each: 28 + 8
  // = 36.
  const std::string longName = Cp("아주아주긴워터마크이름입니다ABCDEFGH");  // 36 bytes
  m_ini.Write(Section("WM1", "MSG=" + longName) + Section("TAB1", "LIST=1"));
  CWatermarkPage& page = MakePage(1);
  Show(page);
  EXPECT_EQ(Text(page, kText), longName);
  // Using a control after the name was shown checks that the name is not cut then either; the file
  // is checked after the page is gone.
  page.GetButton(kCentre)->click();
  EXPECT_EQ(m_preview.m_slots[0].m_strText, longName);
  page.DestroyWindow();
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
  EXPECT_EQ(m_ini.Str("WM1", "MSG"), longName);
  EXPECT_EQ(m_ini.Str("TAB1", "MSG"), longName);
}

TEST_F(WatermarkPageTest, ListBeyondTheLibraryOrNegativeStartsOnNone) {
  // The library has three entries, so 7 lies past its end and -3 before its start. Both fall back
  // to "<None>", and the tab's angle 45 must then be laid over no entry at all.
  for (const char* list : {"7", "-3"}) {
    SCOPED_TRACE(list);
    m_ini.Write(ThreeEntries() + Section("TAB2", std::string("LIST=") + list + "\r\nANGLE=45"));
    CWatermarkPage& page = MakePage(2);
    EXPECT_EQ(m_preview.GetWatermarkSelection(1), 0);
    Show(page);
    EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), 0);
    for (int p = 1; p <= 3; ++p) EXPECT_NE(page.m_entries[p].angle, 45);
    // Leaving the page replaces the bad number in the file by 0.
    page.DestroyWindow();
    EXPECT_EQ(m_ini.Int("TAB2", "LIST"), 0);
  }
}

TEST_F(WatermarkPageTest, ClearWatermarkEmptiesTheSlotInWhite) {
  m_ini.Write(ThreeEntries() + Section("TAB4", "LIST=2\r\nXRELPOS=20"));
  CWatermarkPage& page = MakePage(4);
  Show(page);
  page.hide();
  // The caller sets the selection of slot 3 to 0 in the preview, then ClearWatermark() empties the
  // slot. The page's list is left alone and takes its row from the preview the next time the tab
  // is shown.
  m_preview.SetWatermarkSelection(0, 3);
  page.ClearWatermark();
  EXPECT_EQ(m_preview.m_slots[3].m_strText, "");
  EXPECT_EQ(m_preview.m_slots[3].m_values.angle, 0);
  EXPECT_EQ(m_preview.m_slots[3].m_values.x, 0);
  EXPECT_EQ(m_preview.PrinterFont(3), 20);
  EXPECT_EQ(m_preview.m_crShade[3], page.FontDlg().m_shadeCombo.m_colors[0]);
  EXPECT_EQ(m_preview.m_slots[3].m_values.size, 0);
  EXPECT_EQ(m_preview.m_slots[3].m_values.outline, 0);
  EXPECT_EQ(page.GetListBox(kList)->GetText(2), "B");  // list and rows unchanged
  EXPECT_EQ(page.m_entries[2].x, 20);
  Show(page);
  EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), 0);
}

TEST_F(WatermarkPageTest, RemoveEntryAndReloadLibrary) {
  m_ini.Write(ThreeEntries());
  CWatermarkPage& page = MakePage(2);
  // The later entries move down by one: row 1 gets B's angle 30 and row 2 gets C's -45.
  page.RemoveEntry(1);
  EXPECT_EQ(page.m_entries[1].angle, 30);
  EXPECT_EQ(page.m_entries[2].angle, -45);
  EXPECT_EQ(page.GetListBox(kList)->GetCount(), 4);  // until the reload
  // The file must hold the new library before ReloadLibrary(), which reads it again and fills both
  // list and rows.
  m_ini.Write(Section("WM1", "MSG=B\r\nANGLE=5"));
  page.ReloadLibrary();
  EXPECT_EQ(page.GetListBox(kList)->GetCount(), 2);
  EXPECT_EQ(page.GetListBox(kList)->GetText(1), "B");
  // After a reload no row is selected, not even "<None>", so the caller has to choose one.
  EXPECT_EQ(page.GetListBox(kList)->GetCurSel(), -1);
  EXPECT_EQ(page.m_entries[1].angle, 5);
}

// Exit as the main dialog does it on a first run: pages 2, 3, 4, 5, then 1.
TEST_F(WatermarkPageTest, ExitWritesTabsTwoToFiveThenTheLibraryAndTabOne) {
  std::array<CWatermarkPage*, 5> pages{};
  for (int k = 5; k >= 1; --k) pages[k - 1] = &MakePage(k);
  for (int k = 5; k >= 1; --k) Show(*pages[k - 1]);
  // Creating and showing the pages must not write, so the section order seen below comes from the
  // exit alone.
  ASSERT_FALSE(m_ini.Exists());
  for (int k : {2, 3, 4, 5, 1}) pages[k - 1]->DestroyWindow();

  const std::vector<std::string> order = m_ini.SectionOrder();
  // Five tab sections and the 254 library sections WM1 to WM254 make 259.
  ASSERT_EQ(order.size(), 259u);
  // Sections stand in the order they were first written. Page 1 writes its own tab and then the
  // library, which is why it has to be the last page destroyed.
  EXPECT_EQ((std::vector<std::string>(order.begin(), order.begin() + 6)),
            (std::vector<std::string>{"TAB2", "TAB3", "TAB4", "TAB5", "TAB1", "WM1"}));
  EXPECT_EQ(order.back(), "WM254");
  for (int k = 1; k <= 5; ++k) {
    const std::string s = settings::TabSection(k);
    EXPECT_EQ(m_ini.Int(s, "ONLYPAGECHECK"), 0);
    EXPECT_EQ(m_ini.Int(s, "LIST"), 0);
    EXPECT_EQ(m_ini.Str(s, "MSG"), "<None>");
    for (const char* key : {"ANGLE", "XRELPOS", "YRELPOS", "FONT", "FNTSZ", "FNTSHD", "OUTLINE"})
      EXPECT_EQ(m_ini.Int(s, key), 0) << s << key;
  }
  EXPECT_EQ(m_ini.Str("WM1", "MSG"), "");
  // An entry without a name gets only its MSG key.
  EXPECT_FALSE(m_ini.Has("WM1", "ANGLE"));
  // Looking up keys cannot show their order or the line ends, so the raw bytes are compared.
  const std::string bytes = m_ini.Bytes();
  EXPECT_NE(bytes.find("[TAB2]\r\nONLYPAGECHECK=0\r\nLIST=0\r\nMSG=<None>\r\nANGLE=0\r\n"),
            std::string::npos);
}

TEST_F(WatermarkPageTest, ExitWithEntriesKeepsEachTabsValuesAndNeverPrompts) {
  m_ini.Write(ThreeEntries() + Section("TAB2", "LIST=3\r\nANGLE=-45\r\nFNTSHD=0"));
  CWatermarkPage& page1 = MakePage(1);
  CWatermarkPage& page2 = MakePage(2);
  Show(page2);
  page2.hide();
  Show(page1);
  Choose(page1, 2);
  // The "-" is no number, so the tab is saved with the entry's last good angle, 30, and no prompt
  // may hold up the exit.
  page1.GetEdit(kAngle)->setText("-");  // a field that cannot be read
  page1.GetButton(kFirstPageOnly)->click();
  page2.DestroyWindow();
  page1.DestroyWindow();
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
  EXPECT_EQ(m_ini.Int("TAB1", "ONLYPAGECHECK"), 1);
  EXPECT_EQ(m_ini.Int("TAB1", "LIST"), 2);
  EXPECT_EQ(m_ini.Str("TAB1", "MSG"), "B");
  EXPECT_EQ(m_ini.Int("TAB1", "ANGLE"), 30);
  EXPECT_EQ(m_ini.Int("TAB1", "XRELPOS"), 20);
  EXPECT_EQ(m_ini.Int("TAB1", "YRELPOS"), -10);
  EXPECT_EQ(m_ini.Int("TAB1", "FNTSZ"), 120);
  EXPECT_EQ(m_ini.Int("TAB2", "LIST"), 3);
  EXPECT_EQ(m_ini.Str("TAB2", "MSG"), Cp("가나다"));
  EXPECT_EQ(m_ini.Int("TAB2", "ANGLE"), -45);
  EXPECT_EQ(m_ini.Int("TAB2", "FNTSHD"), 0);
  // The library sections come back with the fixed values angle 0 and size 60, where the angles had
  // been 10, 30 and -45. The values in use are kept in the tab sections only.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(m_ini.Int(settings::LibrarySection(i), "ANGLE"), 0);
    EXPECT_EQ(m_ini.Int(settings::LibrarySection(i), "FNTSZ"), 60);
  }
  EXPECT_EQ(m_ini.Str("WM3", "MSG"), Cp("가나다"));
  EXPECT_EQ(m_ini.Str("WM4", "MSG"), "");
}

// Enter and Escape would normally end a dialog. A page is part of the main window, so after both
// keys it must still be shown, created and on its entry.
TEST_F(WatermarkPageTest, EnterAndEscapeDoNothingOnAPage) {
  m_ini.Write(ThreeEntries() + Section("TAB1", "LIST=1"));
  CWatermarkPage& page = MakePage(1);
  Show(page);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&page, &enter);
  QApplication::sendEvent(&page, &escape);
  EXPECT_FALSE(page.isHidden());
  EXPECT_TRUE(page.IsCreated());
  EXPECT_EQ(m_preview.GetWatermarkSelection(0), 1);
}

}  // namespace
