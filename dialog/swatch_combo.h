#pragma once
// An owner-drawn drop-list of colour swatches: each item is its colour inset
// by two pixels with its label centred on it and a black frame, in the closed
// box and in the open list alike. The items carry no string; assistive tools
// hear each item's label.
#include <cstdint>
#include <string>
#include <vector>

#include "dialog/combo_box.h"

class QPainter;
class QRect;

namespace dlg {

class SwatchCombo : public ComboBox {
  Q_OBJECT
 public:
  struct Swatch {
    std::uint32_t color;  // 0x00BBGGRR
    std::string label;    // code page 949
    bool lightLabel;      // white text (on dark swatches) rather than black
  };

  SwatchCombo();

  // The swatches that the items draw; the items themselves are made by
  // FillWithSwatches.
  void SetSwatches(const std::vector<Swatch>& swatches);
  // One empty item per swatch, none selected. The first call also gives the
  // open list its item drawing, which is made no earlier: a combo of a dialog
  // that is never shown needs none.
  void FillWithSwatches();

  // Draws item `index` into `itemRect`: swatch inset by 2, a focus rectangle
  // when `selected`, the label centred, a black frame. An index outside the
  // swatches (e.g. -1: no selection) draws nothing.
  void DrawItem(QPainter& dc, int index, bool selected, const QRect& itemRect) const;

 protected:
  // The closed box: the frame of a drop-down list and the selected item.
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shown {
    std::uint32_t color;
    QString label;
    bool lightLabel;
  };
  class ItemDelegate;
  std::vector<Shown> m_swatches;
  ItemDelegate* m_itemDelegate = nullptr;  // owned by the combo, once made
};

}  // namespace dlg
