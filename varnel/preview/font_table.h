#pragma once
// The 66 rows of the watermark font list: printer font number and the screen
// font the preview draws with. Standard C++ only.
#include <array>
#include <cstdint>

#include "settings/domain.h"

namespace preview {

inline constexpr int kFontTableRows = model::kFontRows;
inline constexpr int kScreenFaceCount = 10;

// The ten screen faces, in the order the table refers to them.
enum class Face : std::uint8_t {
  kBatangche,
  kGulimche,
  kDotumche,
  kGungseoche,
  kArial,
  kCourierNew,
  kTimesNewRoman,
  kBookmanOldStyle,
  kSymbol,
  kGulim,
};

struct FontTableRow {
  std::int16_t nPrinterFont;
  Face face;
  bool bBold;
  bool bItalic;
};

// Face name as code page 949 bytes (e.g. "바탕체" is "\xB9\xD9\xC5\xC1\xC3\xBC").
const char* FaceName(Face face);

// Row `row` of the table. A row outside 0..65 (a hand-edited settings file can
// hold one) is clamped to the nearest row, so no caller can read past the table.
const FontTableRow& FontTableAt(int row);

}  // namespace preview
