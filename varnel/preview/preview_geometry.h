#pragma once
// The preview's geometry: the control's state and client size become an ordered
// list of drawing operations, in the order the paint handler issues them.
// Standard C++ only; preview_painter.h plays the list on a QPainter.
//
// Conventions of the list (those of the Windows graphics calls it stands for):
// - coordinates are integer pixels of the client area, (0, 0) at its top left;
// - rectangles are {left, top, right, bottom} with right and bottom excluded;
// - a line excludes its end point;
// - a RectangleOp outlines with the current pen and fills its inside white;
// - the pen starts solid black, width 1; PenOp changes it;
// - text is code page 949 bytes, drawn transparent, anchored at its baseline
//   centre, in the font of its slot's FontOp, clipped to its clip rectangle;
// - face names are code page 949 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "preview/preview_ctrl.h"

namespace preview {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Rect&) const = default;
};

enum class PenStyle : std::uint8_t { kSolid, kDotted };

struct FillRectOp {
  Rect rect;
  COLORREF color = 0;
  bool operator==(const FillRectOp&) const = default;
};
struct RectangleOp {
  Rect rect;
  bool operator==(const RectangleOp&) const = default;
};
struct LineOp {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const LineOp&) const = default;
};
struct PenOp {
  PenStyle style = PenStyle::kSolid;
  COLORREF color = 0;
  bool operator==(const PenOp&) const = default;
};
// A screen font for one slot, valid for the rest of the list.
struct FontOp {
  int slot = 0;
  int height = 0;      // character-cell height in pixels; 0 = the face's default height
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;    // 400 normal, 700 bold
  bool italic = false;
  std::string face;
  bool operator==(const FontOp&) const = default;
};
struct TextOp {
  int slot = 0;  // whose font draws it
  int x = 0, y = 0;
  COLORREF color = 0;
  Rect clip;
  std::string text;
  bool operator==(const TextOp&) const = default;
};

using DrawOp = std::variant<FillRectOp, RectangleOp, LineOp, PenOp, FontOp, TextOp>;

inline constexpr COLORREF kBlack = Rgb(0, 0, 0);
inline constexpr COLORREF kWhite = Rgb(255, 255, 255);

struct WatermarkMetrics {
  std::int16_t base = 0;  // font size x baseline factor
  std::int16_t fontHeight = 0;
  std::int16_t dx = 0;  // anchor offset from the cell centre
  std::int16_t dy = 0;
};

// The numbers every drawing step uses, kept apart so they can be checked alone.
struct PreviewGeometry {
  bool wide = false;  // shape of the sheet
  int columns = 1;
  int rows = 1;
  Rect sheet;   // the white sheet, before the binding moves an edge
  Rect usable;  // the sheet after the binding
  int cellWidth = 0;
  int cellHeight = 0;
  SlotArray<WatermarkMetrics> metrics{};
};

PreviewGeometry ComputeGeometry(const CPreviewCtrl& state, int clientWidth, int clientHeight);

// Cell (row, column) of the geometry.
Rect CellRect(const PreviewGeometry& g, int row, int column);

// Slots whose watermark every cell draws, in drawing order, by the rule of the
// active tab. Slots that are not loaded have no font and are left out. Returns
// the count written to `out`.
int WatermarkSlotsShown(const CPreviewCtrl& state, std::array<int, kSlots>& out);

// The whole paint as drawing operations; `out` is cleared first (its capacity
// is kept, so a caller that paints often can reuse one vector).
void BuildDrawOps(const CPreviewCtrl& state, int clientWidth, int clientHeight,
                  std::vector<DrawOp>& out);
std::vector<DrawOp> BuildDrawOps(const CPreviewCtrl& state, int clientWidth, int clientHeight);

}  // namespace preview
