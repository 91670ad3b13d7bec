#include "watermark/watermark_font_dlg.h"

#include <charconv>
#include <cstdint>

#include "dialog/data_exchange.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace {
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 600;
}  // namespace

CWatermarkFontDlg::CWatermarkFontDlg() : Dialog(res::WatermarkFontTemplate()) {
  Bind(res::wmfont::kSize, dlg::Notify::ComboEditUpdate, &CWatermarkFontDlg::OnEditUpdateFontSize);
}

void CWatermarkFontDlg::DoDataExchange(dlg::DataExchange& dx) {
  DDX_Control(dx, res::wmfont::kShade, m_shadeCombo);
  dlg::DDX_CBString(dx, res::wmfont::kSize, m_strFontSize);
  dlg::DDX_CBIndex(dx, res::wmfont::kShade, m_nShadeIndex);
  dlg::DDX_CBIndex(dx, res::wmfont::kFace, m_nFontIndex);
  dlg::DDX_Check(dx, res::wmfont::kOutline, m_bOutline);
}

bool CWatermarkFontDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  UpdateData(false);
  return true;
}

void CWatermarkFontDlg::ReloadControls() {
  UpdateData(false);
  SelectAllText(res::wmfont::kSize);
}

void CWatermarkFontDlg::OnEditUpdateFontSize() {
  const std::string text = GetDlgItemText(res::wmfont::kSize);
  if (text.empty()) {
    m_strFontSize = "100";
    ReloadControls();
    return;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      ReloadControls();  // undoes the change
      return;
    }
  }
  std::int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error == std::errc() && end == text.data() + text.size() && n >= kMinFontSize &&
      n <= kMaxFontSize) {
    UpdateData(true);  // the size as typed, and the other controls' state too
    return;
  }
  ReloadControls();  // 0, above 600, or beyond 32 bits
}
