// The preview's geometry, on a client of 265 x 207 pixels unless a case says otherwise.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "preview/preview_ctrl.h"
#include "preview/preview_geometry.h"

namespace preview {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of Rect and not in the unnamed one below. With it a failed comparison shows coordinates instead
// of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// The expected pixel numbers in the tables follow from this client size, so changing either
// constant means working them out again.
constexpr int kWidth = 265;
constexpr int kHeight = 207;

// --- Sheet, binding and cells ---------------------------------------------

struct SheetCase {
  const char* name;
  // Runs on a newly built control, so an empty function tests the defaults: one page, orientation
  // 0 and no binding.
  std::function<void(CPreviewCtrl&)> setup;
  bool wide;
  int columns, rows;
  Rect sheet, usable;
  int cellWidth, cellHeight;
  // Left out by most cases, which then use the common client. Because these are the last members,
  // a case can append its own size after the cell height.
  int width = kWidth;
  int height = kHeight;
};

// Goes through the real setter, which ignores counts it does not accept and keeps the old one.
// That is why the unknown-count case below writes the member directly.
void Pages(CPreviewCtrl& p, int pages, int orientation = 0) {
  p.SetOrientation(static_cast<std::int16_t>(orientation));
  p.SetPagesPerSheet(static_cast<std::int16_t>(pages), 0);
}
// Switches the binding on and sets its margin and edge. Edge 0 is the long side of the sheet, so
// it moves the left edge of a tall sheet but the top of a wide one. A non-zero edge does the
// opposite.
void Binding(CPreviewCtrl& p, int margin, int edge) {
  p.SetBinding(1, 0);
  p.SetBindingMargin(static_cast<std::int16_t>(margin));
  p.SetBindingEdge(static_cast<std::int16_t>(edge));
}

// Both sheets are 203 pixels high, the client height of 207 less 2 above and 2 below, and are
// centred across. The tall one is 152 wide: (265 - 152) / 2 = 56. The wide one is 284 and
// overflows: (265 - 284) / 2 = -9 after truncation.
constexpr Rect kTall{56, 2, 208, 205};
constexpr Rect kWide{-9, 2, 275, 205};

// Cell sizes come from the usable area less a 5-pixel gap before, between and after the cells,
// divided with truncation. For four pages on the tall sheet that is (152 - 15) / 2 = 68 wide and
// (203 - 15) / 2 = 94 high. For 32 pages on the wide one it is (284 - 45) / 8 = 29 wide.
const SheetCase kSheetCases[] = {
    {"OnePage", [](CPreviewCtrl&) {}, false, 1, 1, kTall, kTall, 142, 193},
    {"FourPages", [](CPreviewCtrl& p) { Pages(p, 4); }, false, 2, 2, kTall, kTall, 68, 94},
    // Wider than the control: cut off at both sides.
    {"TwoPagesPortraitIsWide", [](CPreviewCtrl& p) { Pages(p, 2); }, true, 2, 1, kWide, kWide, 134,
     193},
    {"TwoPagesLandscapeIsTall", [](CPreviewCtrl& p) { Pages(p, 2, 1); }, false, 1, 2, kTall, kTall,
     142, 94},
    {"OnePageLandscape", [](CPreviewCtrl& p) { Pages(p, 1, 1); }, true, 1, 1, kWide, kWide, 274,
     193},
    {"SixPortrait", [](CPreviewCtrl& p) { Pages(p, 6); }, true, 3, 2, kWide, kWide, 88, 94},
    {"EightLandscape", [](CPreviewCtrl& p) { Pages(p, 8, 1); }, false, 2, 4, kTall, kTall, 68, 44},
    {"NineLandscape", [](CPreviewCtrl& p) { Pages(p, 9, 1); }, true, 3, 3, kWide, kWide, 88, 61},
    {"SixteenPortrait", [](CPreviewCtrl& p) { Pages(p, 16); }, false, 4, 4, kTall, kTall, 31, 44},
    {"EighteenPortrait", [](CPreviewCtrl& p) { Pages(p, 18); }, true, 6, 3, kWide, kWide, 41, 61},
    {"EighteenLandscape", [](CPreviewCtrl& p) { Pages(p, 18, 1); }, false, 3, 6, kTall, kTall, 44,
     28},
    {"ThirtyTwoPortrait", [](CPreviewCtrl& p) { Pages(p, 32); }, true, 8, 4, kWide, kWide, 29, 44},
    {"ThirtyTwoLandscape", [](CPreviewCtrl& p) { Pages(p, 32, 1); }, false, 4, 8, kTall, kTall, 31,
     19},
    // A count outside the table (written directly) uses its first row.
    {"UnknownCountUsesFirstRow", [](CPreviewCtrl& p) { p.m_nPagesPerSheet = 3; }, false, 1, 1,
     kTall, kTall, 142, 193},
    // Binding: edge + 0.7 x margin in double, then truncated toward zero.
    {"BindingTallLongEdge",
     [](CPreviewCtrl& p) { Binding(p, 6, 0); },
     false,
     1,
     1,
     kTall,
     {60, 2, 208, 205},
     138,
     193},
    {"BindingTallShortEdge",
     [](CPreviewCtrl& p) { Binding(p, 6, 1); },
     false,
     1,
     1,
     kTall,
     {56, 6, 208, 205},
     142,
     189},
    {"BindingWideLongEdge",
     [](CPreviewCtrl& p) {
       // Two portrait pages make the sheet wide, so the long edge is the top: 2 + 4.2 truncates to
       // 6 and the cell height falls from 193 to 189.
       Pages(p, 2);
       Binding(p, 6, 0);
     },
     true,
     2,
     1,
     kWide,
     {-9, 6, 275, 205},
     134,
     189},
    // trunc(-9 + 4.2) = -4; shifting a truncated 4 would give -5.
    {"BindingWideShortEdge",
     [](CPreviewCtrl& p) {
       // The left edge moves from -9 to -4, which leaves 279 pixels, so each of the two cells is
       // (279 - 15) / 2 = 132 wide.
       Pages(p, 2);
       Binding(p, 6, 1);
     },
     true,
     2,
     1,
     kWide,
     {-4, 2, 275, 205},
     132,
     193},
    // trunc(56 - 2.8) = 53 moves outward; a truncated -2 would give 54.
    {"NegativeMarginMovesOutward",
     [](CPreviewCtrl& p) { Binding(p, -4, 0); },
     false,
     1,
     1,
     kTall,
     {53, 2, 208, 205},
     145,
     193},
    {"AnyNonZeroEdgeIsShort",
     [](CPreviewCtrl& p) { Binding(p, 40, 7); },
     false,
     1,
     1,
     kTall,
     {56, 30, 208, 205},
     142,
     165},
    {"BindingOffIgnoresMargin",
     [](CPreviewCtrl& p) {
       // The margin of 6 stays stored when the binding is switched off again, so the geometry has
       // to look at the switch and not just at the margin.
       Binding(p, 6, 0);
       p.SetBinding(0, 100);
     },
     false, 1, 1, kTall, kTall, 142, 193},
    // (263 - 284) / 2 truncates toward zero to -10 (a floor would give -11).
    {"OddNegativeLeftTruncatesTowardZero",
     [](CPreviewCtrl& p) { Pages(p, 2); },
     true,
     2,
     1,
     {-10, 2, 274, 205},
     {-10, 2, 274, 205},
     134,
     193,
     263},
    {"TinyClient",
     [](CPreviewCtrl&) {},
     false,
     1,
     1,
     {14, 2, 26, 18},
     {14, 2, 26, 18},
     2,
     6,
     40,
     20},
};

class SheetTable : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTable, SheetAndCells) {
  const SheetCase& c = GetParam();
  CPreviewCtrl p;
  c.setup(p);
  const PreviewGeometry g = ComputeGeometry(p, c.width, c.height);
  EXPECT_EQ(g.wide, c.wide);
  EXPECT_EQ(g.columns, c.columns);
  EXPECT_EQ(g.rows, c.rows);
  EXPECT_EQ(g.sheet, c.sheet);
  EXPECT_EQ(g.usable, c.usable);
  EXPECT_EQ(g.cellWidth, c.cellWidth);
  EXPECT_EQ(g.cellHeight, c.cellHeight);
  // The last cell ends 5 pixels (or the truncated remainder more) inside the usable area.
  const Rect last = CellRect(g, g.rows - 1, g.columns - 1);
  // Dividing by n columns can leave up to n - 1 pixels over, and these end up after the last cell.
  // Six columns on the wide sheet give 249 / 6 = 41 with 3 left, so the last gap is 8, still below
  // 5 + 6.
  EXPECT_GE(c.usable.right - last.right, 5);
  EXPECT_LT(c.usable.right - last.right, 5 + c.columns);
  EXPECT_GE(c.usable.bottom - last.bottom, 5);
  EXPECT_LT(c.usable.bottom - last.bottom, 5 + c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetTable, ::testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellRectTest, CellsSitFivePixelsApart) {
  CPreviewCtrl p;
  p.SetPagesPerSheet(4, 0);
  const PreviewGeometry g = ComputeGeometry(p, kWidth, kHeight);
  // The first cell starts 5 pixels inside the sheet at 56 + 5 = 61 and ends at 61 + 68 = 129. The
  // next starts at 129 + 5 = 134. CellRect takes the row before the column.
  EXPECT_EQ(CellRect(g, 0, 0), (Rect{61, 7, 129, 101}));
  EXPECT_EQ(CellRect(g, 0, 1), (Rect{134, 7, 202, 101}));
  EXPECT_EQ(CellRect(g, 1, 0), (Rect{61, 106, 129, 200}));
}

// --- Watermark metrics ------------------------------------------------------

struct MetricsCase {
  const char* name;
  int pages, orientation;
  int size, x, y;
  WatermarkMetrics expected;
};

// The font height scales with the cell width, over 480 in portrait and 680 in landscape: 100 x 274
// / 680 = 40. Offsets scale over 210 across and 300 down in portrait, and the other way round in
// landscape: 150 x 274 / 300 = 137. The base is added to y before scaling, so dy is not 0 even
// when y is. The divisors follow the page orientation, not whether the sheet is wide.
const MetricsCase kMetricsCases[] = {
    // 100/6 = 16; 100 x 142 / 480 = 29; 16 x 193 / 300 = 10.
    {"OnePage", 1, 0, 100, 0, 0, {16, 29, 0, 10}},
    // Truncation toward zero: -150 x 142 / 210 = -101.4 -> -101 (a floor gives -102).
    {"NegativeOffsets", 1, 0, 100, -150, -150, {16, 29, -101, -86}},
    {"Landscape", 1, 1, 100, 150, 0, {16, 40, 137, 14}},
    {"TwoPages", 2, 0, 29, 0, 0, {5, 8, 0, 3}},  // 29 x 5/29 is exactly 5 in double
    {"SixPortrait", 6, 0, 100, 0, 0, {22, 18, 0, 6}},
    {"SixLandscape", 6, 1, 100, 0, 0, {14, 10, 0, 4}},
    {"EightPortrait", 8, 0, 100, 0, 0, {15, 13, 0, 4}},
    {"EightLandscape", 8, 1, 100, 0, 0, {16, 10, 0, 3}},
    {"EighteenHasNoBaseline", 18, 0, 600, 0, 30, {0, 51, 0, 6}},
    // Font height 0: the face's default height is used when drawing.
    {"ThirtyTwoSizeFive", 32, 0, 5, 0, 0, {0, 0, 0, 0}},
    // (5461 + 32767) x 193 / 210 = 35133, stored in 16 bits: -30403.
    {"SixteenBitStores", 1, 1, 32767, 32767, 32767, {5461, 13203, 29927, -30403}},
};

class MetricsTable : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsTable, BaseHeightAndOffsets) {
  const MetricsCase& c = GetParam();
  CPreviewCtrl p;
  Pages(p, c.pages, c.orientation);
  p.SetWatermarkFontSize(static_cast<std::int16_t>(c.size), 3);
  p.SetWatermarkPosition(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 3);
  // Metrics are kept per slot. Setting and reading slot 3 rather than 0 also catches values that
  // land in the wrong slot.
  const WatermarkMetrics m = ComputeGeometry(p, kWidth, kHeight).metrics[3];
  EXPECT_EQ(m.base, c.expected.base);
  EXPECT_EQ(m.fontHeight, c.expected.fontHeight);
  EXPECT_EQ(m.dx, c.expected.dx);
  EXPECT_EQ(m.dy, c.expected.dy);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetricsTable, ::testing::ValuesIn(kMetricsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Which watermarks a cell shows -------------------------------------------

struct TabCase {
  const char* name;
  // 0 is the Layout tab and 1 to 5 are the watermark tabs, so tab t belongs to slot t - 1.
  int tab;
  SlotArray<std::int32_t> loaded, use, showAll;
  std::vector<int> shown;
};

constexpr SlotArray<std::int32_t> kAll{1, 1, 1, 1, 1};
constexpr SlotArray<std::int32_t> kNone{};

// The Layout tab lists slots that are both loaded and in use. A watermark tab lists its own loaded
// slot whatever the use flags say, and the others as well when its own show-all value is exactly
// 1. Gaps differ between the two: with slot 1 unloaded, the Layout tab skips it and goes on to 2,
// 3 and 4, but tab 3 with show-all gives just 0 and 2.
const TabCase kTabCases[] = {
    {"LayoutUsesChecks", 0, kAll, {1, 1, 0, 1, 1}, kAll, {0, 1, 3, 4}},
    {"LayoutSkipsUnloaded", 0, {1, 0, 1, 1, 1}, kAll, kNone, {0, 2, 3, 4}},
    {"TabOwnOnly", 3, kAll, kNone, kNone, {2}},
    {"TabShowAll", 3, kAll, kNone, {0, 0, 1, 0, 0}, {0, 1, 2, 3, 4}},
    {"ShowAllMustBeOne", 3, kAll, kAll, {0, 0, 2, 0, 0}, {2}},
    {"OtherTabsShowAllDoesNotCount", 3, kAll, kNone, {1, 1, 0, 1, 1}, {2}},
    {"UnloadedSlotClosesTheList", 3, {1, 0, 1, 1, 1}, kNone, {0, 0, 1, 0, 0}, {0, 2}},
    {"TabFive", 5, kAll, kAll, kNone, {4}},
    {"UnloadedOwnSlotHasNoFont", 2, {1, 0, 1, 1, 1}, kAll, kNone, {}},
    {"TabOutsideRangeReadsAsLayout", 9, kAll, {0, 0, 0, 1, 0}, kAll, {3}},
};

class TabTable : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTable, SlotsInDrawingOrder) {
  const TabCase& c = GetParam();
  CPreviewCtrl p;
  p.m_bLoaded = c.loaded;
  for (int i = 0; i < kSlots; ++i) p.m_slots[i].m_bUse = c.use[i];
  p.m_bShowAll = c.showAll;
  p.SetActiveTab(c.tab);
  std::array<int, kSlots> out{};
  // The return value says how many leading entries of out are filled. The rest carry no meaning,
  // so only the first n are compared.
  const int n = WatermarkSlotsShown(p, out);
  EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabTable, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The operation list --------------------------------------------------------

template <typename Op>
std::vector<Op> OpsOf(const std::vector<DrawOp>& ops) {
  // Order within one kind is kept, but the position relative to other kinds is lost. Tests that
  // care about interleaving use Kinds instead.
  std::vector<Op> out;
  for (const DrawOp& op : ops)
    if (const Op* o = std::get_if<Op>(&op)) out.push_back(*o);
  return out;
}

// The kind sequence, one letter per op: F fill, R rectangle, L line, P pen, f font, T text.
std::string Kinds(const std::vector<DrawOp>& ops) {
  std::string s;
  // The letter is picked by the position of the type in the DrawOp variant, so reordering or
  // adding alternatives there means changing this string to match.
  for (const DrawOp& op : ops) s += "FRLPfT"[op.index()];
  return s;
}

class OpsTest : public ::testing::Test {
 protected:
  // A loaded, used watermark in slot 1.
  void AddWatermark() {
    // Being loaded and being in use are separate conditions, and the Layout tab needs both before
    // it shows the slot.
    p.m_bLoaded[1] = 1;
    p.SetWatermarkUse(1, 1);
    p.SetWatermarkText("ABC", 1);
    p.SetWatermarkShade(Rgb(128, 128, 128), 1);
  }
  // Reads the control afresh on each call, so a test can change a setting and build again.
  std::vector<DrawOp> Build() { return BuildDrawOps(p, kWidth, kHeight); }
  CPreviewCtrl p;
};

TEST_F(OpsTest, OnePageIsBackgroundSheetAndTextLines) {
  const std::vector<DrawOp> ops = Build();
  // Stops the test here if the list is too short, since the next lines index into it.
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(std::get<FillRectOp>(ops[0]), (FillRectOp{{0, 0, kWidth, kHeight}, kBlack}));
  EXPECT_EQ(std::get<FillRectOp>(ops[1]), (FillRectOp{kTall, kWhite}));
  // k = 5, 10, ..., 190 < 193: 38 lines, 3 pixels in from the cell's sides.
  EXPECT_EQ(Kinds(ops), "FF" + std::string(38, 'L'));
  const std::vector<LineOp> lines = OpsOf<LineOp>(ops);
  // The cell spans 61 to 203 and starts at y = 7, so a line runs from 64 to 200 and the first lies
  // at 7 + 5 = 12. The last is at 7 + 190 = 197.
  EXPECT_EQ(lines.front(), (LineOp{64, 12, 200, 12}));
  EXPECT_EQ(lines.back(), (LineOp{64, 197, 200, 197}));
}

TEST_F(OpsTest, TextLinesNeedACellTallerThanFivePixels) {
  // A client 20 high leaves a sheet of 16 and a cell of 6, which has room for the line at offset
  // 5. At 25 the cell is 11 high and the line at 10 fits too. An offset equal to the cell height
  // gets no line, which is why a cell of 5 has none.
  const std::pair<int, int> heightToLines[] = {
      {19, 0} /* CH 5 */, {20, 1} /* CH 6 */, {25, 2} /* CH 11 */};
  for (const auto& [height, lines] : heightToLines) {
    SCOPED_TRACE(height);
    EXPECT_EQ(OpsOf<LineOp>(BuildDrawOps(p, 40, height)).size(), static_cast<std::size_t>(lines));
  }
}

// With a single page, neither border setting draws a frame. No pen change may appear either, even
// with the dotted style chosen.
TEST_F(OpsTest, NoFrameOnOnePage) {
  for (int border : {1, 2}) {
    p.SetBorder(static_cast<std::int16_t>(border));
    p.SetLineStyle(1);
    const std::string kinds = Kinds(Build());
    EXPECT_EQ(kinds.find_first_of("RP"), std::string::npos) << kinds;
  }
}

TEST_F(OpsTest, BorderWithFourPagesIsOneFrameAndTwoDividers) {
  p.SetPagesPerSheet(4, 0);
  p.SetBorder(2);
  std::vector<DrawOp> ops = Build();
  // The frame ends at 203, the usable right edge less 5, and not at 202 where the last cell ends
  // after truncation.
  EXPECT_EQ(OpsOf<RectangleOp>(ops), (std::vector<RectangleOp>{{{61, 7, 203, 200}}}));
  // The dividers run through the middle of the gaps: cells end at 129 and 101.
  const std::vector<LineOp> lines = OpsOf<LineOp>(ops);
  ASSERT_GE(lines.size(), 2u);
  // The gap is 5 wide, so its middle is 129 + 2 = 131 across and 101 + 2 = 103 down. The dividers
  // come before the text lines of the cells, hence the first two entries.
  EXPECT_EQ(lines[0], (LineOp{131, 7, 131, 200}));
  EXPECT_EQ(lines[1], (LineOp{61, 103, 203, 103}));
  EXPECT_TRUE(OpsOf<PenOp>(ops).empty());  // solid: the default pen draws

  p.SetLineStyle(1);
  ops = Build();
  // The dotted pen is chosen before the frame and the solid one put back after the dividers.
  // Without that last step the text lines that follow would be dotted too.
  EXPECT_EQ(Kinds(ops).substr(0, 7), "FFPRLLP");
  EXPECT_EQ(std::get<PenOp>(ops[2]).style, PenStyle::kDotted);
  EXPECT_EQ(std::get<PenOp>(ops[6]).style, PenStyle::kSolid);
}

TEST_F(OpsTest, BorderFollowsTheBinding) {
  p.SetPagesPerSheet(4, 0);
  p.SetBorder(2);
  Binding(p, 6, 0);  // left edge 60, cells 66 wide
  const std::vector<DrawOp> ops = Build();
  EXPECT_EQ(std::get<FillRectOp>(ops[1]).rect, kTall);  // the strip stays white
  // The binding leaves 148 usable pixels, so cells are (148 - 15) / 2 = 66 wide. The first spans
  // 65 to 131 and the divider lies at 131 + 2 = 133.
  EXPECT_EQ(OpsOf<RectangleOp>(ops).at(0).rect, (Rect{65, 7, 203, 200}));
  EXPECT_EQ(OpsOf<LineOp>(ops).at(0), (LineOp{133, 7, 133, 200}));
}

TEST_F(OpsTest, BoxesFrameEachCellBeforeItsWatermarkAndLines) {
  AddWatermark();
  p.SetPagesPerSheet(4, 0);
  p.SetBorder(1);
  p.SetLineStyle(1);
  const std::vector<DrawOp> ops = Build();
  // 94-pixel cells: 18 text lines each.
  const std::string cell = "PRPT" + std::string(18, 'L');
  EXPECT_EQ(Kinds(ops), "FFf" + cell + cell + cell + cell);
  const std::vector<RectangleOp> boxes = OpsOf<RectangleOp>(ops);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].rect, (Rect{134, 106, 202, 200}));  // row-major order
}

TEST_F(OpsTest, FontsForLoadedSlotsOnlyBeforeAnyFrame) {
  // Only the loaded flags are set here and no use flag, so being loaded is enough for a slot to
  // get its font.
  p.m_bLoaded = {1, 0, 1, 0, 0};
  p.SetWatermarkFont(35, 2);  // Times New Roman, bold, italic
  p.SetWatermarkAngle(45, 2);
  p.SetWatermarkFontSize(5, 0);
  p.SetPagesPerSheet(32, 0);  // 29-pixel cells: 5 x 29 / 480 = 0
  p.SetBorder(2);
  const std::vector<DrawOp> ops = Build();
  EXPECT_EQ(Kinds(ops).substr(0, 5), "FFffR");
  // Members in order are slot, height, escapement, weight, italic and face. The height of 0 is
  // passed on as it is, not raised to 1.
  EXPECT_EQ(std::get<FontOp>(ops[2]), (FontOp{0, 0, 0, 400, false, "\xB9\xD9\xC5\xC1\xC3\xBC"}));
  // 100 x 29 / 480 = 6; escapement in tenths of a degree.
  EXPECT_EQ(std::get<FontOp>(ops[3]), (FontOp{2, 6, 450, 700, true, "Times New Roman"}));
}

TEST_F(OpsTest, TextAnchoredAtTheCellCentrePlusOffsetsAndClippedToTheCell) {
  AddWatermark();
  p.SetWatermarkPosition(-150, 30, 1);
  const std::vector<TextOp> texts = OpsOf<TextOp>(Build());
  ASSERT_EQ(texts.size(), 1u);
  // dx = -150 x 142 / 210 = -101; dy = (16 + 30) x 193 / 300 = 29.
  EXPECT_EQ(texts[0],
            (TextOp{1, 61 + 71 - 101, 7 + 96 + 29, Rgb(128, 128, 128), {61, 7, 203, 200}, "ABC"}));
}

TEST_F(OpsTest, LinesLieOverTheText) {
  AddWatermark();
  const std::string kinds = Kinds(Build());
  // Later operations paint over earlier ones, so text must come first for the lines to stay
  // visible on top.
  EXPECT_LT(kinds.find('T'), kinds.find('L'));
}

TEST_F(OpsTest, EveryCellGetsTheSameWatermarks) {
  AddWatermark();
  p.m_bLoaded[3] = 1;
  // Slot 3 is given no text, yet an operation is still expected for it: 18 cells with 2 slots each
  // make 36.
  p.SetWatermarkUse(1, 3);
  p.SetPagesPerSheet(18, 1);
  const std::vector<TextOp> texts = OpsOf<TextOp>(BuildDrawOps(p, kWidth, kHeight));
  ASSERT_EQ(texts.size(), 36u);
  // Within a cell slot 1 comes before slot 3, so even positions belong to 1 and odd ones to 3.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].slot, i % 2 == 0 ? 1 : 3);
}

}  // namespace
}  // namespace preview
