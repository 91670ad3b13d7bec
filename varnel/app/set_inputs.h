#pragma once
// What Set reads, gathered from where it lives: the layout page's values after
// its read-back, each watermark page's first-page-only check and the
// preview's watermark slots. Standard C++ only.
#include <array>

#include "settings/values.h"
#include "printer/command_stream.h"

class CPreviewCtrl;

namespace app {

// Everything Set needs: the slots as the preview holds them (m_bUse is the
// preview's copy of the layout page's "WM1".."WM5" check). The pages per sheet
// and binding come from the layout page, never from the preview, whose
// current values are temporary while a watermark tab is shown.
varnel::SetInputs GatherSetInputs(const model::LayoutValues& layout,
                                  const std::array<int, varnel::kSlotCount>& firstPageOnly,
                                  const CPreviewCtrl& preview);

}  // namespace app
