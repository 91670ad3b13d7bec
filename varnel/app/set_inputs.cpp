/*
 * Collects the input for Set's documents: layout values, first-page-only flags and the watermarks
 * as the preview control holds them.
 */
#include "app/set_inputs.h"

#include "preview/preview_ctrl.h"

namespace app {

// The preview keeps one array per property, and the same index in each belongs to one watermark.
// `slot` is not checked and must be from 0 to kSlotCount - 1.
varnel::SlotValues SlotFromPreview(const CPreviewCtrl& preview, int slot) {
  varnel::SlotValues s;
  s.m_nSelection = preview.m_nSelection[slot];
  s.m_strText = preview.m_strText[slot];
  s.m_nFontId = preview.m_nFontId[slot];
  s.m_nFontSize = preview.m_nFontSize[slot];
  s.m_nAngle = preview.m_nAngle[slot];
  s.m_nShadeLevel = preview.m_nShadeLevel[slot];
  s.m_bOutline = preview.m_bOutline[slot];
  s.m_nX = preview.m_nX[slot];
  s.m_nY = preview.m_nY[slot];
  s.m_bUse = preview.m_bUse[slot];
  return s;
}

varnel::SetInputs GatherSetInputs(const settings::LayoutSettings& layout,
                                  const std::array<int, varnel::kSlotCount>& firstPageOnly,
                                  const CPreviewCtrl& preview) {
  varnel::SetInputs in;
  in.layout = ToLayoutValues(layout);
  in.first_page_only = firstPageOnly;
  for (int slot = 0; slot < varnel::kSlotCount; ++slot)
    in.watermarks[slot] = SlotFromPreview(preview, slot);
  return in;
}

}  // namespace app
