#pragma once
// The numbers and names of the dialog's domain, one place for each: how many
// watermark slots there are, the pages-per-sheet sequence, the library's name
// row and name limits, the value ranges the controls hold. Standard C++ only.
#include <array>
#include <cstddef>

namespace model {

// Watermark tabs, preview slots, LAYOUT's WMkCHK keys and TABk sections.
inline constexpr int kSlotCount = 5;

// Pages per sheet at PAGECOUNT 0 ... 7 (and the items of the pages-per-sheet combo).
inline constexpr std::array<int, 8> kPagesPerSheet = {1, 2, 4, 6, 8, 9, 16, 32};

// Pages per sheet at sequence position `pageCount`; 0 (a number the preview
// does not accept) when the position lies outside the sequence.
constexpr int PagesForPageCount(int pageCount) {
  if (pageCount < 0 || pageCount >= static_cast<int>(kPagesPerSheet.size())) return 0;
  return kPagesPerSheet[static_cast<std::size_t>(pageCount)];
}

// PAGECOUNT for a pages-per-sheet value: its position in the sequence; 0 for
// any other value (18, or never set).
constexpr int PageCountIndex(int pagesPerSheet) {
  for (std::size_t i = 0; i < kPagesPerSheet.size(); ++i)
    if (kPagesPerSheet[i] == pagesPerSheet) return static_cast<int>(i);
  return 0;
}

// Row 0 of every library list, and MSG of a TAB section whose LIST is 0.
inline constexpr char kNoneName[] = "<None>";
// Sections WM1 ... WM254; with "<None>" a list has 255 positions.
inline constexpr int kLibraryCapacity = 254;
inline constexpr int kLibraryPositions = kLibraryCapacity + 1;
// Code page 949 bytes a library name may be typed with (library dialog, page 1).
inline constexpr int kNameLimitBytes = 20;

// Rows of the watermark font table.
inline constexpr int kFontRows = 66;
// Greys of the shade combo (0, 10, ..., 100 %).
inline constexpr int kShadeColours = 11;

// The angle slider's range, and the range of the position fields.
inline constexpr int kAngleMin = -90;
inline constexpr int kAngleMax = 90;
inline constexpr int kPositionMin = -150;
inline constexpr int kPositionMax = 150;

// The preview keeps the binding margin as the binding size less this.
inline constexpr int kBindingMarginOffset = 4;

}  // namespace model
