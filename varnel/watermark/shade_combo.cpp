#include "watermark/shade_combo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "dialog/data_exchange.h"
#include "dialog/dialog.h"

namespace {

QColor ToQColor(COLORREF c) {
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
class CShadeCombo::ItemDelegate : public QStyledItemDelegate {
 public:
  explicit ItemDelegate(CShadeCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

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
  CShadeCombo* m_combo;
};

CShadeCombo::CShadeCombo() : dlg::ComboBox(nullptr, false, false) {
  for (int i = 0; i < kShadeCount; ++i) {
    const auto grey = static_cast<std::uint8_t>(255 * (10 - i) / 10);
    m_colors.push_back(preview::Rgb(grey, grey, grey));
  }
}

void CShadeCombo::PreSubclassWindow() {
  // The open list (its view and the delegate that draws the items) is made
  // for the first run only: the pages hold a font dialog each and most never
  // open one.
  if (!m_itemDelegate) {
    m_itemDelegate = new ItemDelegate(this);
    setItemDelegate(m_itemDelegate);
  }
  ResetContent();
  // Drawn without a string (DrawItem); assistive tools hear the percentage it shows.
  for (std::size_t i = 0; i < m_colors.size(); ++i)
    setItemData(AddString(""), QString::asprintf("%d%%", int(i) * 10), Qt::AccessibleTextRole);
  SetCurSel(2);
}

void CShadeCombo::DrawItem(QPainter& dc, int index, bool selected, const QRect& itemRect) const {
  if (index < 0 || index >= int(m_colors.size())) return;  // e.g. -1: no selection
  const QRect swatch = itemRect.adjusted(2, 2, -2, -2);
  dc.fillRect(swatch, ToQColor(m_colors[index]));
  if (selected) DrawFocusRect(dc, swatch);
  const QString text = QString::asprintf("%d%%", index * 10);
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(index >= 5 ? Qt::white : Qt::black);
  dc.setFont(font());
  dc.drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, text);
  // A one-pixel black frame on the whole item rectangle.
  dc.setPen(QPen(Qt::black, 1));
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(itemRect.adjusted(0, 0, -1, -1));
}

void CShadeCombo::paintEvent(QPaintEvent*) {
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

void DDX_Control(dlg::DataExchange& dx, int id, CShadeCombo& combo) {
  if (dx.Failed()) return;
  dlg::Dialog& dialog = dx.GetDialog();
  if (dialog.GetDlgItem(id) == &combo) return;  // bound already in this run
  combo.PreSubclassWindow();
  dialog.SubclassDlgItem(id, &combo);
}
