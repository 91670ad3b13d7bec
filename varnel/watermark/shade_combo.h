#pragma once
// CShadeCombo: the owner-drawn shade list of the font dialog. Each item is a
// grey swatch with its percentage; m_colors holds the grey of each shade,
// which the watermark pages read for the preview.
#include <vector>

#include "dialog/swatch_combo.h"
#include "preview/preview_ctrl.h"

namespace dlg {
class DataExchange;
}

class CShadeCombo : public dlg::SwatchCombo {
 public:
  static constexpr int kShadeCount = 11;  // 0 % ... 100 % in steps of 10

  // Fills m_colors (entry i is the grey floor(255 * (10 - i) / 10)) and the
  // swatches drawn: "<i*10>%", in white from index 5 on.
  CShadeCombo();

  // The grey of shade item `index` (clamped into 0..10), without a combo.
  static COLORREF Grey(int index);

  // Run when the dialog binds the control: one empty item per colour, item 2
  // selected. The window is new in each run, so the items are made anew.
  void PreSubclassWindow();

  std::vector<COLORREF> m_colors;
};

// The exchange's binding step for the shade combo: the first time in a run,
// PreSubclassWindow and then the control takes the place of template control `id`.
void DDX_Control(dlg::DataExchange& dx, int id, CShadeCombo& combo);
