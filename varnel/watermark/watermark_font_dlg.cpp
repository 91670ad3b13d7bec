#include "watermark/watermark_font_dlg.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialog/combo_box.h"
#include "dialog/data_exchange.h"
#include "dialog/decimal_text.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace {
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 600;

// The decimal value of a size text, spaces around it allowed ("90 ").
std::optional<long long> SizeValue(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  return dlg::DigitsOnly(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The size is shown as the list item of the same number ("90 " for 90); a size
// that is no item (7, 12, 33) stays as it was typed, rather than becoming the
// first item that begins with it (70, 120, 330), which OK would then store.
void LoadFontSize(dlg::ComboBox& combo, const std::string& size) {
  if (const std::optional<long long> value = SizeValue(size)) {
    for (int i = 0; i < combo.GetCount(); ++i) {
      if (SizeValue(combo.GetLBText(i)) == value) {
        combo.SetCurSel(i);
        combo.SetWindowText(combo.GetLBText(i));
        return;
      }
    }
  }
  combo.SetWindowText(size);
}
}  // namespace

CWatermarkFontDlg::CWatermarkFontDlg() : Dialog(res::WatermarkFontTemplate()) {
  Bind(res::wmfont::kSize, dlg::Notify::ComboEditUpdate, &CWatermarkFontDlg::OnEditUpdateFontSize);
}

void CWatermarkFontDlg::DoDataExchange(dlg::DataExchange& dx) {
  DDX_Control(dx, res::wmfont::kShade, m_shadeCombo);
  if (dx.m_bSaveAndValidate) {
    dlg::DDX_CBString(dx, res::wmfont::kSize, m_strFontSize);
  } else if (!dx.Failed()) {
    LoadFontSize(*GetComboBox(res::wmfont::kSize), m_strFontSize);
  }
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
  const std::optional<long long> n = dlg::DigitsOnly(text);
  if (n && *n >= kMinFontSize && *n <= kMaxFontSize) {
    UpdateData(true);  // the size as typed, and the other controls' state too
    return;
  }
  ReloadControls();  // undoes the change: not digits only, 0, or above 600
}
