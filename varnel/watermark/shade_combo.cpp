/*
 * Computes the greys for the shade steps, builds matching swatches in the constructor and fills
 * the combo when a dialog run binds it.
 */
#include "watermark/shade_combo.h"

#include <algorithm>
#include <string>

#include "dialog/data_exchange.h"
#include "dialog/dialog.h"

COLORREF CShadeCombo::Grey(int index) {
  // Index 3 gives 255 * 7 / 10 = 178. Multiplying first matters, as 7 / 10 alone would be 0 in
  // integers.
  const auto grey =
      static_cast<std::uint8_t>(255 * (10 - std::clamp(index, 0, kShadeCount - 1)) / 10);
  return preview::Rgb(grey, grey, grey);
}

CShadeCombo::CShadeCombo() {
  std::vector<Swatch> swatches;
  for (int i = 0; i < kShadeCount; ++i) {
    m_colors.push_back(Grey(i));
    swatches.push_back({m_colors.back(), std::to_string(i * 10) + "%", i >= 5});
  }
  SetSwatches(swatches);
}

void CShadeCombo::PreSubclassWindow() {
  FillWithSwatches();
  SetCurSel(2);
}

void DDX_Control(dlg::DataExchange& dx, int id, CShadeCombo& combo) {
  if (dx.Failed()) return;
  dlg::Dialog& dialog = dx.GetDialog();
  if (dialog.GetDlgItem(id) == &combo) return;  // bound already in this run
  combo.PreSubclassWindow();
  dialog.SubclassDlgItem(id, &combo);
}
