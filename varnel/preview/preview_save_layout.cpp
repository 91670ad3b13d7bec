#include <cstdint>
#include <string>

#include "preview/preview_ctrl.h"
#include "settings/settings_file.h"

// The twelve LAYOUT keys from the remembered values (not the temporary ones a
// watermark tab sets); the binding size is kept as the margin plus 4.
void CPreviewCtrl::SaveLayout() const {
  settings::LayoutSettings layout;
  layout.PAGECOUNT = model::PageCountIndex(m_nSavedPagesPerSheet);
  layout.SOURCEPAPER = m_nPaperSize;
  layout.BORDER = m_nBorder;
  layout.LINE = m_nLineStyle;
  layout.BINDCHK = m_bSavedBinding;
  layout.BINDSIZE = static_cast<std::int16_t>(m_nBindingMargin + model::kBindingMarginOffset);
  layout.BINDDIR = m_nBindingEdge;
  for (int i = 0; i < preview::kSlots; ++i) layout.WMCHK[i] = m_slots[i].m_bUse;
  settings::WriteLayoutSettings(m_strIniPath, layout);  // result ignored, one grouped write
}
