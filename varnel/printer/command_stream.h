#pragma once
// The printer's escape-command language and the documents that Set and
// Release send. Pure standard C++: text is code page 949 bytes in std::string.
#include <array>
#include <string>
#include <vector>

namespace varnel {

inline constexpr int kSlotCount = 5;

// The layout page's values after its read-back, named after the LAYOUT keys.
struct LayoutValues {
  int PAGECOUNT = 0;  // index into 1, 2, 4, 6, 8, 9, 16, 32; -1 when nothing is chosen
  int BORDER = 0;
  int LINE = 0;
  int SOURCEPAPER = 0;
  int BINDCHK = 0;
  int BINDDIR = 0;
  int BINDSIZE = 0;
};

// One watermark slot as the preview holds it, plus the layout page's use check.
struct SlotValues {
  int m_nSelection = 0;  // library position; 0 is "<None>"
  std::string m_strText;
  int m_nFontId = 0;  // printer font number
  int m_nFontSize = 100;
  int m_nAngle = 0;
  int m_nShadeLevel = 0;
  int m_bOutline = 0;
  int m_nX = 0;
  int m_nY = 0;
  int m_bUse = 0;
};

// Everything Set reads, gathered by the main dialog.
struct SetInputs {
  LayoutValues layout;
  std::array<int, kSlotCount> first_page_only{};  // each watermark page's m_bFirstPageOnly
  std::array<SlotValues, kSlotCount> watermarks{};
};

// Pages per sheet for a PAGECOUNT index; 0 when the index has no entry.
int PagesPerSheet(int page_count_index);

// The fixed 26-byte stream that switches every setting off.
std::string ResetStream();

// Commands 7 and 8 for the layout page's values.
std::string LayoutString(const LayoutValues& layout);

// Command 4 for one slot (0..4), followed by the text's bytes.
std::string WatermarkCommand(int slot, int all_pages, const SlotValues& wm);

// True when a slot sends a command 4: an entry chosen, a text, its use check on.
bool SlotIsActive(const SlotValues& wm);

// The documents of Set in sending order: reset, layout, active slots 1..5.
std::vector<std::string> SetDocuments(const SetInputs& in);

// The one document of Release.
std::vector<std::string> ReleaseDocuments();

}  // namespace varnel
