#pragma once
// What the dialog holds, as plain values shared by every holder: the settings
// records, a page's library rows, the preview's slots and Set's inputs all
// keep these structs, so that no value is copied field by field between them.
// Standard C++ only.
#include <array>
#include <cstdint>
#include <string>

#include "settings/domain.h"

namespace model {

// The seven values of one watermark, in the order of their keys ANGLE,
// XRELPOS, YRELPOS, FONT, FNTSZ, FNTSHD, OUTLINE. All 0 by default, as row 0
// ("<None>") and the rows after the library hold them.
struct WatermarkValues {
  std::int16_t angle = 0;  // degrees
  std::int16_t x = 0;      // relative position, -150 ... 150
  std::int16_t y = 0;
  std::int16_t font = 0;     // row of the font table
  std::int16_t size = 0;     // font size
  std::int16_t shade = 0;    // percent, a multiple of 10
  std::int16_t outline = 0;  // check state

  bool operator==(const WatermarkValues&) const = default;
};

// One watermark slot as the preview holds it and command 4 sends it: the
// library position chosen, its text (code page 949 bytes), its values and the
// layout page's use check for it. Size 100 until an entry is shown.
struct SlotValues {
  int m_nSelection = 0;  // library position; 0 is "<None>"
  std::string m_strText;
  WatermarkValues m_values{.size = 100};
  int m_bUse = 0;

  bool operator==(const SlotValues&) const = default;
};

// The layout page's values, named after their LAYOUT keys (in the order of
// the parameters of commands 7 and 8, not of the keys in the file).
struct LayoutValues {
  int PAGECOUNT = 0;          // index into kPagesPerSheet; -1 when nothing is chosen
  int BORDER = 0;             // 0 none, 1 box, 2 border
  int LINE = 0;               // 0 solid, 1 dotted
  int SOURCEPAPER = 0;        // index into the paper list, 0 "Default"
  int BINDCHK = 0;            // binding margin on (1) or off (0)
  int BINDDIR = 0;            // 0 long edge, 1 short edge
  std::int16_t BINDSIZE = 0;  // millimetres

  bool operator==(const LayoutValues&) const = default;
};

}  // namespace model
