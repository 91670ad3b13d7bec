#pragma once
// The printer's escape-command language and the documents that Set and
// Release send. Pure standard C++: text is code page 949 bytes in std::string.
#include <array>
#include <string>
#include <vector>

#include "settings/values.h"

namespace varnel {

using model::kSlotCount;
// Commands 7 and 8 send the layout page's values after its read-back;
// command 4 sends a slot as the preview holds it.
using model::LayoutValues;
using model::SlotValues;

// Everything Set reads, gathered by the main dialog.
struct SetInputs {
  LayoutValues layout;
  std::array<int, kSlotCount> first_page_only{};  // each watermark page's m_bFirstPageOnly
  std::array<SlotValues, kSlotCount> watermarks{};
};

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
