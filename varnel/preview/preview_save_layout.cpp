#include <array>
#include <string>

#include "preview/preview_ctrl.h"
#include "settings/profile_store.h"

void CPreviewCtrl::SaveLayout() const {
  const std::string& path = m_strIniPath;
  settings::ProfileGroup group(path);  // one check and one write for the twelve keys
  auto write = [&path](const char* key, int value) {
    settings::WriteProfileString("LAYOUT", key, std::to_string(value), path);  // result ignored
  };
  write("PAGECOUNT", preview::PageCountIndex(m_nSavedPagesPerSheet));
  write("SOURCEPAPER", m_nPaperSize);
  write("BORDER", m_nBorder);
  write("LINE", m_nLineStyle);
  write("BINDCHK", m_bSavedBinding);
  write("BINDSIZE", m_nBindingMargin + 4);
  write("BINDDIR", m_nBindingEdge);
  static constexpr std::array<const char*, preview::kSlots> kUseKeys = {
      "WM1CHK", "WM2CHK", "WM3CHK", "WM4CHK", "WM5CHK"};
  for (int i = 0; i < preview::kSlots; ++i) write(kUseKeys[i], m_bUse[i]);
}
