// The preview's state: what each operation stores and when it asks for a repaint.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "preview/font_table.h"
#include "preview/preview_ctrl.h"

namespace {

// Code page 949 bytes of the faces the tests look at.
const std::string kBatangche = "\xB9\xD9\xC5\xC1\xC3\xBC";   // 바탕체
const std::string kGulimche = "\xB1\xBC\xB8\xB2\xC3\xBC";    // 굴림체
// These four bytes are also the start of kGulimche, so the two faces differ only when whole
// strings are compared, not prefixes.
const std::string kGulim = "\xB1\xBC\xB8\xB2";               // 굴림
const std::string kDotumche = "\xB5\xB8\xBF\xF2\xC3\xBC";    // 돋움체
const std::string kGungseoche = "\xB1\xC3\xBC\xAD\xC3\xBC";  // 궁서체

// Gives each test its own control and a counter of repaint requests. The counter starts after the
// control is built, so a test's expected count covers just the calls it makes itself.
class PreviewCtrlTest : public ::testing::Test {
 protected:
  // The hook captures this, so it increments the counter of the fixture that owns the control.
  // Both members are already initialised when the constructor body runs.
  PreviewCtrlTest() {
    ctrl.SetRepaintHook([this] { ++repaints; });
  }
  CPreviewCtrl ctrl{"unused.ini"};
  int repaints = 0;
};

TEST_F(PreviewCtrlTest, StartsWithTheDocumentedDefaults) {
  EXPECT_EQ(ctrl.m_strIniPath, "unused.ini");
  EXPECT_EQ(ctrl.m_nPagesPerSheet, 1);
  // The remembered page count starts at 0 while the current one starts at 1. The two agree only
  // after an accepted call that stores both.
  EXPECT_EQ(ctrl.m_nSavedPagesPerSheet, 0);
  EXPECT_EQ(ctrl.m_bSavedBinding, 0);
  for (int i = 0; i < preview::kSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ctrl.m_strFace[i], kBatangche);
    EXPECT_EQ(ctrl.m_slots[i].m_values.size, 100);
    EXPECT_EQ(ctrl.m_bLoaded[i], 0);
    EXPECT_EQ(ctrl.m_crShade[i], 0u);
    EXPECT_TRUE(ctrl.m_slots[i].m_strText.empty());
  }
  EXPECT_EQ(repaints, 0);
}

// One operation with its expected effect. The name becomes part of the generated test name, so it
// must be unique in the table and made of letters, digits or underscores.
struct RepaintCase {
  const char* name;
  std::function<void(CPreviewCtrl&)> call;
  // Requests expected from a single call, 0 or 1. The test doubles it for the second, identical
  // call.
  int repaints;
  // For a refused call this checks that the starting value is still there. Where nothing can be
  // observed it simply returns true.
  std::function<bool(const CPreviewCtrl&)> stored;  // what the call must leave
};

// Every table entry runs as a separate test with a fresh fixture, so the predicates can rely on
// the starting values and no case sees what another one stored.
class RepaintTable : public PreviewCtrlTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintTable, RepaintsExactlyWhenTheValueIsStored) {
  const RepaintCase& c = GetParam();
  c.call(ctrl);
  EXPECT_EQ(repaints, c.repaints);
  EXPECT_TRUE(c.stored(ctrl));
  // Storing the same value again asks again (no comparison with the old value).
  c.call(ctrl);
  EXPECT_EQ(repaints, 2 * c.repaints);
}

using C = CPreviewCtrl;
// A repaint count of 0 does not by itself mean that a value was refused: ActiveTab and ShadeLevel
// store their value without asking for a repaint. The table also records which setters check their
// range. Orientation, pages, border and line style refuse bad values, while paper size 99, binding
// 7, margin -4 and edge 5 are stored as given. Pages18 is accepted although 18 is not in the
// Layout tab's sequence.
const RepaintCase kRepaintCases[] = {
    {"Orientation1", [](C& p) { p.SetOrientation(1); }, 1,
     [](const C& p) { return p.m_nOrientation == 1; }},
    {"Orientation2", [](C& p) { p.SetOrientation(2); }, 0,
     [](const C& p) { return p.m_nOrientation == 0; }},
    {"OrientationNeg", [](C& p) { p.SetOrientation(-1); }, 0,
     [](const C& p) { return p.m_nOrientation == 0; }},
    {"Pages3", [](C& p) { p.SetPagesPerSheet(3, 0); }, 0,
     [](const C& p) { return p.m_nPagesPerSheet == 1 && p.m_nSavedPagesPerSheet == 0; }},
    {"Pages0", [](C& p) { p.SetPagesPerSheet(0, 100); }, 0,
     [](const C& p) { return p.m_nPagesPerSheet == 1; }},
    {"Pages18", [](C& p) { p.SetPagesPerSheet(18, 0); }, 1,
     [](const C& p) { return p.m_nPagesPerSheet == 18 && p.m_nSavedPagesPerSheet == 18; }},
    {"Pages32", [](C& p) { p.SetPagesPerSheet(32, 0); }, 1,
     [](const C& p) { return p.m_nPagesPerSheet == 32; }},
    {"BorderNeg", [](C& p) { p.SetBorder(-1); }, 0, [](const C& p) { return p.m_nBorder == 0; }},
    {"Border3", [](C& p) { p.SetBorder(3); }, 0, [](const C& p) { return p.m_nBorder == 0; }},
    {"Border2", [](C& p) { p.SetBorder(2); }, 1, [](const C& p) { return p.m_nBorder == 2; }},
    {"Line2", [](C& p) { p.SetLineStyle(2); }, 0, [](const C& p) { return p.m_nLineStyle == 0; }},
    {"LineNeg", [](C& p) { p.SetLineStyle(-1); }, 0,
     [](const C& p) { return p.m_nLineStyle == 0; }},
    {"Line1", [](C& p) { p.SetLineStyle(1); }, 1, [](const C& p) { return p.m_nLineStyle == 1; }},
    {"PaperAny", [](C& p) { p.SetPaperSize(99); }, 1,
     [](const C& p) { return p.m_nPaperSize == 99; }},
    {"Binding", [](C& p) { p.SetBinding(7, 0); }, 1,
     [](const C& p) { return p.m_bBinding == 7 && p.m_bSavedBinding == 7; }},
    {"MarginNeg", [](C& p) { p.SetBindingMargin(-4); }, 1,
     [](const C& p) { return p.m_nBindingMargin == -4; }},
    {"Edge", [](C& p) { p.SetBindingEdge(5); }, 1,
     [](const C& p) { return p.m_nBindingEdge == 5; }},
    {"Use", [](C& p) { p.SetWatermarkUse(1, 4); }, 1, [](const C& p) { return p.m_slots[4].m_bUse == 1; }},
    {"ActiveTab", [](C& p) { p.SetActiveTab(3); }, 0,
     [](const C& p) { return p.m_nActiveTab == 3; }},
    {"ShowAll", [](C& p) { p.SetShowAllWatermarks(1, 2); }, 1,
     [](const C& p) { return p.m_bShowAll[2] == 1; }},
    {"Text", [](C& p) { p.SetWatermarkText("\xB4\xEB\xBF\xDC\xBA\xF1", 1); }, 1,
     [](const C& p) { return p.m_slots[1].m_strText == "\xB4\xEB\xBF\xDC\xBA\xF1"; }},
    {"Angle", [](C& p) { p.SetWatermarkAngle(-90, 3); }, 1,
     [](const C& p) { return p.m_slots[3].m_values.angle == -90; }},
    {"Position", [](C& p) { p.SetWatermarkPosition(-150, 150, 0); }, 1,
     [](const C& p) { return p.m_slots[0].m_values.x == -150 && p.m_slots[0].m_values.y == 150; }},
    {"FontSize", [](C& p) { p.SetWatermarkFontSize(600, 2); }, 1,
     [](const C& p) { return p.m_slots[2].m_values.size == 600; }},
    {"Font", [](C& p) { p.SetWatermarkFont(24, 1); }, 1,
     [](const C& p) { return p.PrinterFont(1) == 154 && p.m_strFace[1] == kGulimche; }},
    {"Shade", [](C& p) { p.SetWatermarkShade(preview::Rgb(1, 2, 3), 4); }, 1,
     [](const C& p) { return p.m_crShade[4] == 0x030201u; }},
    {"ShadeLevel", [](C& p) { p.SetWatermarkShadeLevel(70, 0); }, 0,
     [](const C& p) { return p.m_slots[0].m_values.shade == 70; }},
    {"Outline", [](C& p) { p.SetWatermarkOutline(1, 3); }, 1,
     [](const C& p) { return p.m_slots[3].m_values.outline == 1; }},
    {"Selection", [](C& p) { p.SetWatermarkSelection(12, 2); }, 1,
     [](const C& p) { return p.m_slots[2].m_nSelection == 12; }},
    {"GetSelection", [](C& p) { (void)p.GetWatermarkSelection(2); }, 0,
     [](const C&) { return true; }},
    {"Refresh", [](C& p) { p.Refresh(); }, 1, [](const C&) { return true; }},
    // A slot outside 0..4 would write past the arrays: dropped, nothing repainted.
    {"SlotPastEnd", [](C& p) { p.SetWatermarkText("x", 5); }, 0, [](const C&) { return true; }},
    {"SlotNegative", [](C& p) { p.SetWatermarkUse(1, -1); }, 0,
     [](const C& p) { return p.m_slots == preview::SlotArray<model::SlotValues>{}; }},
};

INSTANTIATE_TEST_SUITE_P(Operations, RepaintTable, ::testing::ValuesIn(kRepaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two accepted calls are followed by two refused ones, so the count must stop at 2. Starting from
// 8 and 1 rather than the defaults shows that a refusal keeps the previous value and does not
// reset it.
TEST_F(PreviewCtrlTest, RefusedValueKeepsTheStoredOne) {
  ctrl.SetPagesPerSheet(8, 0);
  ctrl.SetBorder(1);
  ctrl.SetPagesPerSheet(3, 0);
  ctrl.SetBorder(3);
  EXPECT_EQ(ctrl.m_nPagesPerSheet, 8);
  EXPECT_EQ(ctrl.m_nSavedPagesPerSheet, 8);
  EXPECT_EQ(ctrl.m_nBorder, 1);
  EXPECT_EQ(repaints, 2);
}

// The second argument decides what is remembered: with 0 both the current and the saved value are
// written, with 100 only the current one. That lets a tab show a plain single page and the earlier
// choice still be known afterwards.
TEST_F(PreviewCtrlTest, TemporaryValuesLeaveTheRememberedOnes) {
  ctrl.SetPagesPerSheet(8, 0);
  ctrl.SetBinding(1, 0);
  ctrl.SetPagesPerSheet(1, 100);  // what a watermark tab does when shown
  ctrl.SetBinding(0, 100);
  EXPECT_EQ(ctrl.m_nPagesPerSheet, 1);
  EXPECT_EQ(ctrl.m_bBinding, 0);
  EXPECT_EQ(ctrl.m_nSavedPagesPerSheet, 8);
  EXPECT_EQ(ctrl.m_bSavedBinding, 1);
  // A call with 0 replaces the remembered count as well, so the saved value moves from 8 to 4.
  ctrl.SetPagesPerSheet(4, 0);  // the Layout tab shown again
  EXPECT_EQ(ctrl.m_nSavedPagesPerSheet, 4);
}

// The sign must survive the conversion to the wider return type. If -2 were widened as an unsigned
// 16-bit number it would read as 65534. An untouched slot reads 0, and so does a slot number
// outside the array, so the result alone does not tell these apart.
TEST_F(PreviewCtrlTest, GetWatermarkSelectionWidensTheSignedValue) {
  ctrl.SetWatermarkSelection(-2, 3);
  EXPECT_EQ(ctrl.GetWatermarkSelection(3), -2);
  EXPECT_EQ(ctrl.GetWatermarkSelection(0), 0);
  EXPECT_EQ(ctrl.GetWatermarkSelection(5), 0);  // outside the slots: no read past the array
}

// One font table row and what a slot must hold after it is chosen. The row is an int here and is
// narrowed to 16 bits at the call, so the last two cases use the extreme values of that type,
// 32767 and -32768.
struct FontCase {
  int row;
  int slot;
  int printerFont;
  std::string face;
  int bold;
  int italic;
};

// The slot number is the row modulo 5 for rows 0 to 65, so each slot is overwritten many times on
// the same control. This matters for the flags: slot 0 gets bold from row 5 and must lose it again
// at row 10, which a setter that only switches flags on would fail.
TEST_F(PreviewCtrlTest, SetWatermarkFontCopiesTheTableRow) {
  // Every row of the documented table: printer number, face, bold, italic.
  const FontCase cases[] = {
      {0, 0, 20, kBatangche, 0, 0},             // 명조
      {1, 1, 21, kBatangche, 0, 0},             // 태명조
      {2, 2, 22, kBatangche, 1, 0},             // 견명조
      {3, 3, 23, kDotumche, 0, 0},              // 고딕
      {4, 4, 24, kDotumche, 0, 0},              // 태고딕
      {5, 0, 25, kDotumche, 1, 0},              // 견고딕
      {6, 1, 29, kGungseoche, 0, 0},            // 궁서체
      {7, 2, 30, kGulim, 0, 0},                 // 태디나루
      {8, 3, 31, kGulim, 0, 0},                 // 디나루
      {9, 4, 32, kGulim, 0, 0},                 // 그래픽
      {10, 0, 38, kGungseoche, 0, 0},           // 해서
      {11, 1, 39, kGungseoche, 0, 0},           // 예서
      {12, 2, 50, kBatangche, 0, 0},            // 신명조
      {13, 3, 120, kBatangche, 0, 1},           // EPG
      {14, 4, 121, kBatangche, 0, 0},           // EPS
      {15, 0, 122, kBatangche, 0, 0},           // ESM
      {16, 1, 123, kDotumche, 0, 0},            // EDR
      {17, 2, 124, "Courier New", 1, 0},        // EGS
      {18, 3, 125, "Arial", 1, 0},              // EHL
      {19, 4, 126, "Courier New", 0, 0},        // EHS
      {20, 0, 127, "Courier New", 1, 0},        // EJS
      {21, 1, 130, kBatangche, 0, 0},           // Caslon
      {22, 2, 134, kDotumche, 0, 0},            // Helve
      {23, 3, 150, kDotumche, 1, 0},            // OCR
      {24, 4, 154, kGulimche, 0, 0},            // Graphic
      {25, 0, 180, kBatangche, 0, 0},           // ESMJP
      {26, 1, 181, kBatangche, 1, 0},           // EGMJP
      {27, 2, 182, kDotumche, 0, 0},            // EJGTP
      {28, 3, 183, kDotumche, 1, 0},            // EGGTP
      {29, 4, 184, kDotumche, 0, 0},            // ERGTP
      {30, 0, 185, "Courier New", 1, 0},        // EGSP
      {31, 1, 186, kGulimche, 0, 0},            // EGRP
      {32, 2, 190, "Times New Roman", 0, 0},    // NewCentP
      {33, 3, 191, "Times New Roman", 1, 0},    // NewCenBP
      {34, 4, 192, "Times New Roman", 0, 1},    // NewCenIP
      {35, 0, 193, "Times New Roman", 1, 1},    // NewCeIBP
      {36, 1, 194, "Times New Roman", 0, 0},    // PalatinP
      {37, 2, 195, "Times New Roman", 1, 0},    // PalatiBP
      {38, 3, 196, "Times New Roman", 0, 1},    // PalatiIP
      {39, 4, 197, "Times New Roman", 1, 1},    // PalatIBP
      {40, 0, 198, "Courier New", 0, 1},        // ZapfchaP
      {41, 1, 200, "Bookman Old Style", 0, 0},  // BookmanP
      {42, 2, 201, "Bookman Old Style", 1, 0},  // BookmnBP
      {43, 3, 202, "Bookman Old Style", 0, 1},  // BookmnIP
      {44, 4, 203, "Bookman Old Style", 1, 1},  // BookmIBP
      {45, 0, 204, "Arial", 0, 0},              // HelveP
      {46, 1, 205, "Arial", 1, 0},              // HelveBP
      {47, 2, 206, "Arial", 0, 1},              // HelveIP
      {48, 3, 207, "Arial", 1, 1},              // HelveIBP
      {49, 4, 208, "Times New Roman", 0, 0},    // TimesP
      {50, 0, 209, "Times New Roman", 1, 0},    // TimesBP
      {51, 1, 210, "Times New Roman", 0, 1},    // TimesIP
      {52, 2, 211, "Times New Roman", 1, 1},    // TimesIBP
      {53, 3, 212, kDotumche, 0, 0},            // HelveNP
      {54, 4, 213, kDotumche, 1, 0},            // HelveNBP
      {55, 0, 214, kDotumche, 0, 1},            // HelveNIP
      {56, 1, 215, kDotumche, 1, 1},            // HelvNIBP
      {57, 2, 216, "Courier New", 0, 0},        // CourierP
      {58, 3, 217, "Courier New", 1, 0},        // CourieBP
      {59, 4, 218, "Courier New", 0, 1},        // CourieIP
      {60, 0, 219, "Courier New", 1, 1},        // CouriIBP
      {61, 1, 220, kGulim, 0, 0},               // AdvantgP
      {62, 2, 221, kGulim, 1, 0},               // AdvantBP
      {63, 3, 222, kGulim, 0, 1},               // AdvantIP
      {64, 4, 223, kGulim, 1, 1},               // AdvanIBP
      {65, 0, 224, "Symbol", 0, 0},             // SymbolP
      // Rows outside 0..65 (a hand-edited file) are clamped, never read past the table.
      {-1, 3, 20, kBatangche, 0, 0},
      {66, 4, 224, "Symbol", 0, 0},
      {32767, 0, 224, "Symbol", 0, 0},
      {-32768, 1, 20, kBatangche, 0, 0},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.row);
    // The call takes the row first and the slot second. Both are small integers, so swapping them
    // would compile. Row -1 must give the contents of row 0, printer font 20, and row 66 those of
    // row 65, printer font 224.
    ctrl.SetWatermarkFont(static_cast<std::int16_t>(c.row), c.slot);
    EXPECT_EQ(ctrl.PrinterFont(c.slot), c.printerFont);
    EXPECT_EQ(ctrl.m_strFace[c.slot], c.face);
    EXPECT_EQ(ctrl.m_bBold[c.slot], c.bold);
    EXPECT_EQ(ctrl.m_bItalic[c.slot], c.italic);
  }
}

TEST(FontTableTest, TenFacesInTheTablesOrder) {
  using preview::Face;
  // Each pair names its enumerator, so the check ties a face to its exact bytes whatever the
  // numeric values of the enumerators are. The Korean names must be code page 949 bytes, not
  // UTF-8, or the comparison fails.
  const std::pair<Face, std::string> faces[] = {
      {Face::kBatangche, kBatangche},
      {Face::kGulimche, kGulimche},
      {Face::kDotumche, "\xB5\xB8\xBF\xF2\xC3\xBC"},    // 돋움체
      {Face::kGungseoche, "\xB1\xC3\xBC\xAD\xC3\xBC"},  // 궁서체
      {Face::kArial, "Arial"},
      {Face::kCourierNew, "Courier New"},
      {Face::kTimesNewRoman, "Times New Roman"},
      {Face::kBookmanOldStyle, "Bookman Old Style"},
      {Face::kSymbol, "Symbol"},
      {Face::kGulim, kGulim},
  };
  for (const auto& [face, bytes] : faces) EXPECT_EQ(preview::FaceName(face), bytes);
}

TEST(FontTableTest, PrinterFontNumbersRiseThroughTheTable) {
  // The printer numbers run upward from 20 to 224: a row copied twice or out
  // of place breaks the order.
  int previous = 0;
  // Only the direction is checked, since the numbers have gaps: 25 is followed by 29 and 39 by 50.
  // Starting from 0 also demands that the first number is positive.
  for (int row = 0; row < preview::kFontTableRows; ++row) {
    const int number = preview::FontTableAt(row).nPrinterFont;
    EXPECT_GT(number, previous) << "row " << row;
    previous = number;
  }
  // The two ends are pinned separately because a rising sequence could start or stop at other
  // numbers.
  EXPECT_EQ(preview::FontTableAt(0).nPrinterFont, 20);
  EXPECT_EQ(preview::FontTableAt(65).nPrinterFont, 224);
}

// The reverse of PagesForPageCount for the eight listed counts: 9 pages give position 5, and
// position 5 gives 9 pages. A result of 0 is ambiguous, because it stands for one page and also
// for any count not in the sequence. That includes 18, which the control itself accepts, so a
// caller that must tell them apart has to look at the count.
TEST(PageCountIndexTest, PositionInTheSequenceElseZero) {
  const std::pair<int, int> cases[] = {{1, 0},  {2, 1},  {4, 2},  {6, 3}, {8, 4}, {9, 5},
                                       {16, 6}, {32, 7}, {18, 0}, {0, 0}, {3, 0}, {-1, 0}};
  for (const auto& [pages, index] : cases)
    EXPECT_EQ(model::PageCountIndex(pages), index) << pages;
}

}  // namespace
