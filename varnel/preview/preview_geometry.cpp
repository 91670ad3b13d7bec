/*
 * Turns the control's state and a client size into the ordered operations of one paint.
 * BuildDrawOps lets ComputeGeometry fix the sheet, the cell grid and the watermark offsets, asks
 * WatermarkSlotsShown for the slots to draw, and then emits background, fonts, frame and cells.
 * The state is only read and nothing is kept between calls, so equal input gives an equal list.
 * Order matters, because later operations paint over earlier ones and a slot's font must come
 * before its texts.
 */
#include "preview/preview_geometry.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace preview {
namespace {

struct Arrangement {
  bool wide;
  int columns;
  int rows;
};

// The arrangements of one pages-per-sheet number, indexed by OrientationIndex: portrait first,
// then landscape.
struct ArrangementRow {
  int pagesPerSheet;
  Arrangement byOrientation[2];
};

// In each entry columns times rows equals the pages per sheet. The sheet's shape can differ from
// the page's orientation: two portrait pages lie side by side on a wide sheet.
constexpr ArrangementRow kArrangements[] = {
    {1, {{false, 1, 1}, {true, 1, 1}}},  {2, {{true, 2, 1}, {false, 1, 2}}},
    {4, {{false, 2, 2}, {true, 2, 2}}},  {6, {{true, 3, 2}, {false, 2, 3}}},
    {8, {{true, 4, 2}, {false, 2, 4}}},  {9, {{false, 3, 3}, {true, 3, 3}}},
    {16, {{false, 4, 4}, {true, 4, 4}}}, {18, {{true, 6, 3}, {false, 3, 6}}},
    {32, {{true, 8, 4}, {false, 4, 8}}},
};

// Baseline factors, as the double constants the vertical placement uses.
constexpr double kSixth = 0.16666666666666666;              // 1/6
constexpr double kFiveTwentyNinths = 0.1724137931034483;    // 5/29
constexpr double kFiveTwentySeconds = 0.22727272727272727;  // 5/22
constexpr double kTenSixtyThirds = 0.15873015873015872;     // 10/63
constexpr double kSeventh = 0.14285714285714285;            // 1/7

struct Divisors {
  int fontHeight;
  int x;
  int y;
};
// Watermark sizes and offsets are scaled by cell size over divisor, so they shrink with the cells:
// in portrait an x of 10 in a cell 105 pixels wide becomes 10 * 105 / 210 = 5.
constexpr Divisors kDivisors[2] = {{480, 210, 300}, {680, 300, 210}};

// Anything but 1 (only 0 and 1 are ever stored) draws portrait.
int OrientationIndex(const CPreviewCtrl& s) {
  return s.m_nOrientation == 1 ? 1 : 0;
}

const ArrangementRow& FindArrangement(int pagesPerSheet) {
  for (const ArrangementRow& row : kArrangements)
    if (row.pagesPerSheet == pagesPerSheet) return row;
  // An unknown count is drawn as one page, so the caller always gets a valid row.
  return kArrangements[0];
}

// 0 stands for "no factor": the baseline term is then 0.
double BaselineFactor(int pagesPerSheet, int orientation) {
  switch (pagesPerSheet) {
    case 2:
    case 4:
      return kFiveTwentyNinths;
    case 6:
      return orientation == 0 ? kFiveTwentySeconds : kSeventh;
    case 8:
      return orientation == 0 ? kTenSixtyThirds : kSixth;
    case 18:
      return 0.0;
    default:  // 1, 9, 16, 32, and a value outside the table (its first row)
      return kSixth;
  }
}

// A product formed in 32 bits (wrapping as the 32-bit original would, without
// overflowing in C++), then divided truncating toward zero.
std::int32_t MulDiv32(std::int32_t a, std::int32_t b, std::int32_t divisor) {
  const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b);
  return product / divisor;
}

// The binding edge: old edge + 0.7 x margin, summed in double, truncated toward zero.
int MoveEdge(int edge, int margin) {
  // The sum is truncated, not the product, which matters for a negative edge: -10 with margin 3
  // gives -7.9 and so -7, where truncating 2.1 first would give -8.
  return static_cast<int>(std::trunc(static_cast<double>(edge) + 0.7 * margin));
}

// Builds the operation in place; a moved variant temporary makes GCC 12 warn
// falsely about the strings of the other alternatives.
template <typename Op>
void Emit(std::vector<DrawOp>& out, Op&& op) {
  out.emplace_back(std::in_place_type<std::decay_t<Op>>, std::forward<Op>(op));
}

}  // namespace

PreviewGeometry ComputeGeometry(const CPreviewCtrl& s, int clientWidth, int clientHeight) {
  PreviewGeometry g;
  const int orientation = OrientationIndex(s);
  const Arrangement& a = FindArrangement(s.m_nPagesPerSheet).byOrientation[orientation];
  g.wide = a.wide;
  g.columns = a.columns;
  g.rows = a.rows;

  Rect& sheet = g.sheet;
  sheet.top = 2;
  sheet.bottom = clientHeight - 2;
  const int h = sheet.bottom - sheet.top;
  if (!g.wide) {
    // A tall sheet is 75 % as wide as it is high, and centred. A client of 400 x 204 gives h =
    // 200, w = 150, left = 125 and right = 275.
    const int w = 75 * h / 100;
    sheet.left = (clientWidth - w) / 2;
    sheet.right = sheet.left + w;
  } else {
    // A wide sheet is 1.4 times as wide as high: the same client gives e = 80, left = 60 and right
    // = 340.
    const int e = 40 * h / 100;
    sheet.left = (clientWidth - e - h) / 2;
    sheet.right = sheet.left + e + h;
  }

  g.usable = sheet;
  if (s.m_bBinding != 0) {
    // Edge 0 moves the left side of a tall sheet but the top of a wide one; another edge value
    // does the reverse. Only g.usable moves, so the white sheet keeps its full size.
    const bool moveLeft = (s.m_nBindingEdge == 0) != g.wide;
    int& edge = moveLeft ? g.usable.left : g.usable.top;
    edge = MoveEdge(edge, s.m_nBindingMargin);
  }

  const Rect& u = g.usable;
  // Gaps of 5 pixels surround the cells, one more gap than there are columns. A usable width of
  // 150 with 2 columns gives (150 - 15) / 2 = 67; the odd pixel stays at the right. A very small
  // client can make the result zero or negative.
  g.cellWidth = (u.right - (5 * g.columns + 5) - u.left) / g.columns;
  g.cellHeight = (u.bottom - (5 * g.rows + 5) - u.top) / g.rows;

  const double factor = BaselineFactor(s.m_nPagesPerSheet, orientation);
  const Divisors& d = kDivisors[orientation];
  for (int i = 0; i < kSlots; ++i) {
    WatermarkMetrics& m = g.metrics[i];
    // The fraction is dropped before dy is scaled. Size 50 on one page gives 8.33, so base is 8;
    // with y = 0 and a portrait cell 150 high, dy is 8 * 150 / 300 = 4.
    m.base = static_cast<std::int16_t>(static_cast<std::int32_t>(s.m_slots[i].m_values.size * factor));
    m.fontHeight = static_cast<std::int16_t>(MulDiv32(s.m_slots[i].m_values.size, g.cellWidth, d.fontHeight));
    m.dx = static_cast<std::int16_t>(MulDiv32(s.m_slots[i].m_values.x, g.cellWidth, d.x));
    m.dy = static_cast<std::int16_t>(MulDiv32(m.base + s.m_slots[i].m_values.y, g.cellHeight, d.y));
  }
  return g;
}

Rect CellRect(const PreviewGeometry& g, int row, int column) {
  Rect cell;
  // Cells start from the usable area, so they follow the binding. With usable left 125 and cell
  // width 67, the first two columns start at 130 and 202.
  cell.left = g.usable.left + 5 + column * (g.cellWidth + 5);
  cell.top = g.usable.top + 5 + row * (g.cellHeight + 5);
  cell.right = cell.left + g.cellWidth;
  cell.bottom = cell.top + g.cellHeight;
  return cell;
}

int WatermarkSlotsShown(const CPreviewCtrl& s, std::array<int, kSlots>& out) {
  int count = 0;
  auto take = [&](int slot) {
    if (s.m_bLoaded[slot] != 0) out[count++] = slot;
  };
  const int tab = s.m_nActiveTab;
  if (tab >= 1 && tab <= kSlots) {
    const int own = tab - 1;
    for (int i = 0; i < kSlots; ++i) {
      // Unless this tab's show-all value is exactly 1, the first pass takes the tab's own slot
      // alone and stops.
      if (s.m_bLoaded[i] == 0 || s.m_bShowAll[own] != 1) {
        take(own);
        break;
      }
      take(i);
    }
  } else {  // the Layout tab (0); a tab number outside 0..5 is read as it too
    for (int i = 0; i < kSlots; ++i)
      if (s.m_slots[i].m_bUse != 0) take(i);
  }
  return count;
}

void BuildDrawOps(const CPreviewCtrl& s, int clientWidth, int clientHeight,
                  std::vector<DrawOp>& out) {
  out.clear();
  const PreviewGeometry g = ComputeGeometry(s, clientWidth, clientHeight);
  std::array<int, kSlots> shown{};
  const int shownCount = WatermarkSlotsShown(s, shown);
  // Counts the passes of the line loop below: a height of 16 gives lines at 5, 10 and 15, so 3. A
  // negative height counts as none, which keeps the reserved size positive.
  const int linesPerCell = g.cellHeight > 5 ? (g.cellHeight - 1) / 5 : 0;
  out.reserve(static_cast<std::size_t>(2 + kSlots + 4 + g.columns + g.rows +
                                       g.columns * g.rows * (3 + shownCount + linesPerCell)));
  const bool dotted = s.m_nLineStyle == 1;
  // A single page gets neither frame nor boxes, whatever m_nBorder holds.
  const bool severalPages = s.m_nPagesPerSheet > 1;

  // The control's own black background, then the white sheet.
  Emit(out, FillRectOp{{0, 0, clientWidth, clientHeight}, kBlack});
  Emit(out, FillRectOp{g.sheet, kWhite});

  for (int i = 0; i < kSlots; ++i) {
    if (s.m_bLoaded[i] == 0) continue;
    const auto escapement =
        static_cast<std::int32_t>(static_cast<std::int64_t>(s.m_slots[i].m_values.angle) * 10);
    // WatermarkSlotsShown leaves out the same unloaded slots, so each text emitted later has its
    // font in the list.
    Emit(out, FontOp{i, g.metrics[i].fontHeight, escapement, s.m_bBold[i] != 0 ? 700 : 400,
                     s.m_bItalic[i] != 0, s.m_strFace[i]});
  }

  const Rect& u = g.usable;
  // Border 2 is one outline round the whole grid with dividing lines. The outline fills its inside
  // white, so it has to come before the cells.
  if (severalPages && s.m_nBorder == 2) {
    if (dotted) Emit(out, PenOp{PenStyle::kDotted, kBlack});
    Emit(out, RectangleOp{{u.left + 5, u.top + 5, u.right - 5, u.bottom - 5}});
    for (int j = 1; j < g.columns; ++j) {
      // The middle of the 5-pixel gap: with left 125 and cell width 67 the gap covers 197 to 201
      // and the line is at 199.
      const int x = u.left + 2 + j * (g.cellWidth + 5);
      Emit(out, LineOp{x, u.top + 5, x, u.bottom - 5});
    }
    for (int j = 1; j < g.rows; ++j) {
      const int y = u.top + 2 + j * (g.cellHeight + 5);
      Emit(out, LineOp{u.left + 5, y, u.right - 5, y});
    }
    // Back to solid, or the lines inside the cells would be dotted as well.
    if (dotted) Emit(out, PenOp{PenStyle::kSolid, kBlack});
  }

  const bool boxes = severalPages && s.m_nBorder == 1;
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.columns; ++c) {
      const Rect cell = CellRect(g, r, c);
      if (boxes) {
        if (s.m_nLineStyle != 0) Emit(out, PenOp{PenStyle::kDotted, kBlack});
        Emit(out, RectangleOp{cell});
        if (s.m_nLineStyle != 0) Emit(out, PenOp{PenStyle::kSolid, kBlack});
      }
      // Texts follow the box, whose white fill would cover them. Each is anchored at the cell
      // centre plus its offset and clipped to the cell, so a large watermark does not spill into
      // its neighbours.
      for (int n = 0; n < shownCount; ++n) {
        const int i = shown[n];
        const WatermarkMetrics& m = g.metrics[i];
        Emit(out, TextOp{i, cell.left + m.dx + (cell.right - cell.left) / 2,
                         cell.top + m.dy + (cell.bottom - cell.top) / 2, s.m_crShade[i], cell,
                         s.m_slots[i].m_strText});
      }
      // Drawn last, so the lines run across the watermarks. They end 3 pixels short of the cell's
      // sides.
      for (int k = 5; k < g.cellHeight; k += 5)
        Emit(out, LineOp{cell.left + 3, cell.top + k, cell.right - 3, cell.top + k});
    }
  }
}

std::vector<DrawOp> BuildDrawOps(const CPreviewCtrl& state, int clientWidth, int clientHeight) {
  std::vector<DrawOp> out;
  BuildDrawOps(state, clientWidth, clientHeight, out);
  return out;
}

}  // namespace preview
