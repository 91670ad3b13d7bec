#include "dialog/swatch_combo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "dialog/cp949.h"

namespace dlg {
namespace {

QColor ToQColor(std::uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The platform's focus rectangle: a dotted frame that inverts what it covers.
void DrawFocusRect(QPainter& dc, const QRect& r) {
  dc.save();
  dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(Qt::white, 1, Qt::DotLine);
  dc.setPen(pen);
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(r.adjusted(0, 0, -1, -1));
  dc.restore();
}

}  // namespace

// The items of the open list are drawn by the combo's own DrawItem.
class SwatchCombo::ItemDelegate : public QStyledItemDelegate {
 public:
  explicit ItemDelegate(SwatchCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, option.palette.base());
    m_combo->DrawItem(*painter, index.row(), option.state & QStyle::State_Selected, option.rect);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The platform's default item height for the dialog's font.
    return QSize(m_combo->width(), QFontMetrics(m_combo->font()).height() + 4);
  }

 private:
  SwatchCombo* m_combo;
};

SwatchCombo::SwatchCombo() : ComboBox(nullptr, false, false) {}

void SwatchCombo::SetSwatches(const std::vector<Swatch>& swatches) {
  m_swatches.clear();
  for (const Swatch& s : swatches)
    m_swatches.push_back({s.color, FromCp949(s.label), s.lightLabel});
  update();
}

void SwatchCombo::FillWithSwatches() {
  if (!m_itemDelegate) {
    m_itemDelegate = new ItemDelegate(this);
    setItemDelegate(m_itemDelegate);
  }
  ResetContent();
  for (const Shown& s : m_swatches) setItemData(AddString(""), s.label, Qt::AccessibleTextRole);
}

void SwatchCombo::DrawItem(QPainter& dc, int index, bool selected, const QRect& itemRect) const {
  if (index < 0 || index >= int(m_swatches.size())) return;
  const Shown& s = m_swatches[index];
  const QRect swatch = itemRect.adjusted(2, 2, -2, -2);
  dc.fillRect(swatch, ToQColor(s.color));
  if (selected) DrawFocusRect(dc, swatch);
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(s.lightLabel ? Qt::white : Qt::black);
  dc.setFont(font());
  dc.drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, s.label);
  // A one-pixel black frame on the whole item rectangle.
  dc.setPen(QPen(Qt::black, 1));
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(itemRect.adjusted(0, 0, -1, -1));
}

void SwatchCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();  // the item is drawn by DrawItem, not as text
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // With no selection (index -1) the field stays blank.
  DrawItem(painter, currentIndex(), hasFocus(), field);
}

}  // namespace dlg
