/*
 * Bundles the layout, the first-page-only checks and the preview's watermark slots into one value
 * for Set.
 */
#include "app/set_inputs.h"

#include "preview/preview_ctrl.h"

namespace app {

varnel::SetInputs GatherSetInputs(const model::LayoutValues& layout,
                                  const std::array<int, varnel::kSlotCount>& firstPageOnly,
                                  const CPreviewCtrl& preview) {
  return {layout, firstPageOnly, preview.m_slots};
}

}  // namespace app
