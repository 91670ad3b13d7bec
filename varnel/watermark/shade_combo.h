#pragma once
// CShadeCombo: the owner-drawn shade list of the font dialog. Each item is a
// grey swatch with its percentage; m_colors holds the grey of each shade,
// which the watermark pages read for the preview.
#include <QRect>
#include <vector>

#include "dialog/combo_box.h"
#include "preview/preview_ctrl.h"

class QPainter;

namespace dlg {
class DataExchange;
}

class CShadeCombo : public dlg::ComboBox {
  Q_OBJECT
 public:
  static constexpr int kShadeCount = 11;  // 0 % ... 100 % in steps of 10

  // Fills m_colors: entry i is the grey floor(255 * (10 - i) / 10).
  CShadeCombo();

  // Run when the dialog binds the control: one empty item per colour, item 2
  // selected. The window is new in each run, so the items are made anew; the
  // first run also gives the open list its item drawing.
  void PreSubclassWindow();
  // Draws item `index` into `itemRect`: swatch inset by 2, a focus rectangle
  // when `selected`, "<i*10>%" centred (white from index 5 on), a black frame.
  // An index outside the colour table draws nothing.
  void DrawItem(QPainter& dc, int index, bool selected, const QRect& itemRect) const;

  std::vector<COLORREF> m_colors;

 protected:
  // The closed box: the frame of a drop-down list and the selected item.
  void paintEvent(QPaintEvent* event) override;

 private:
  class ItemDelegate;
  ItemDelegate* m_itemDelegate = nullptr;  // owned by the combo, once made
};

// The exchange's binding step for the shade combo: the first time in a run,
// PreSubclassWindow and then the control takes the place of template control `id`.
void DDX_Control(dlg::DataExchange& dx, int id, CShadeCombo& combo);
