#include "watermark/watermark_font_dlg.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialog/combo_box.h"
#include "dialog/data_exchange.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace {
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 600;

// The decimal value of a size text, blanks around it allowed ("90 ").
std::optional<int> SizeValue(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-')
    return std::nullopt;
  return value;
}

// The size is shown as the list item of the same number ("90 " for 90); a size
// that is no item (7, 12, 33) stays as it was typed, rather than becoming the
// first item that begins with it (70, 120, 330), which OK would then store.
void LoadFontSize(dlg::ComboBox& combo, const std::string& size) {
  if (const std::optional<int> value = SizeValue(size)) {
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
