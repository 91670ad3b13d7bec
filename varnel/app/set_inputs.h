#pragma once
// What Set reads, gathered from where it lives: the layout page's values after
// its read-back, each watermark page's first-page-only check and the
// preview's watermark slots. Standard C++ only.
#include <array>

#include "app/set_inputs_from_file.h"
#include "printer/command_stream.h"
#include "settings/settings_records.h"

class CPreviewCtrl;

namespace app {

// ToLayoutValues (set_inputs_from_file.h) turns the page's m_layout into
// what commands 7 and 8 use.

// Slot `slot` (0..4) of the preview as command 4 sends it; m_bUse is the
// preview's copy of the layout page's "WM1".."WM5" check.
varnel::SlotValues SlotFromPreview(const CPreviewCtrl& preview, int slot);

// Everything Set needs. The pages per sheet and binding come from the layout
// page, never from the preview, whose current values are temporary while a
// watermark tab is shown.
varnel::SetInputs GatherSetInputs(const settings::LayoutSettings& layout,
                                  const std::array<int, varnel::kSlotCount>& firstPageOnly,
                                  const CPreviewCtrl& preview);

}  // namespace app
