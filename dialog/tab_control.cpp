#include "dialog/tab_control.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>
#include <vector>

namespace dlg {
namespace {

// Tabs as narrow as the platform's: the text and six pixels each side, so
// that the six tabs of the main dialog fit its row. Font engines differ in
// their widths (a real display's hinting makes Latin text a few pixels wider
// than offscreen), so where the row is too short the padding shrinks, down to
// two pixels, before the style's scroll arrows are needed (QTabBar lays its
// tabs out again whenever it is resized). The style's own
// tab painting keeps wider margins, so the text is drawn here.
class CompactTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override {
    return QSize(TextWidth(index) + 2 * Padding(), TabControl::kRowHeight);
  }
  int Padding() const {
    constexpr int kPadding = 6, kMinPadding = 2;
    const int tabs = count();
    if (tabs == 0 || width() <= 0) return kPadding;
    int texts = 0;
    for (int i = 0; i < tabs; ++i) texts += TextWidth(i);
    const int fitting = (width() - texts) / (2 * tabs);
    return std::clamp(fitting, kMinPadding, kPadding);
  }

  // Each tab's size asks for the padding, which needs every text's width:
  // the widths are kept, each with the text it was measured for, until the
  // font changes.
  int TextWidth(int index) const {
    if (m_widths.size() <= static_cast<std::size_t>(index)) m_widths.resize(index + 1);
    Measured& m = m_widths[index];
    const QString text = tabText(index);
    if (m.width < 0 || m.text != text) m = {text, fontMetrics().horizontalAdvance(text)};
    return m.width;
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) m_widths.clear();
    QTabBar::changeEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int current = currentIndex();
    // The selected tab last, so that it overlaps its neighbours.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < count(); ++i) {
        if ((i == current) != (pass == 1)) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
        painter.setPen(palette().color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
      }
    }
  }

 private:
  struct Measured {
    QString text;
    int width = -1;
  };
  mutable std::vector<Measured> m_widths;
};

}  // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new CompactTabBar(this)) {
  m_bar->setDrawBase(false);
  m_bar->setExpanding(false);
  m_bar->setElideMode(Qt::ElideNone);
  m_bar->setUsesScrollButtons(true);
  m_bar->setFocusPolicy(Qt::TabFocus);
  setFocusProxy(m_bar);  // the focus on the control is on its tabs: arrows change them
  m_bar->setGeometry(2, 0, width() - 4, kRowHeight);
  connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
    if (!m_programChange) emit SelChanged();
  });
}

int TabControl::InsertItem(int index, const QString& text) {
  m_programChange = true;
  const int at = m_bar->insertTab(index, text);
  m_programChange = false;
  return at;
}

int TabControl::SetCurSel(int index) {
  const int previous = m_bar->currentIndex();
  if (index < 0 || index >= m_bar->count()) return -1;
  m_programChange = true;
  m_bar->setCurrentIndex(index);
  m_programChange = false;
  return previous;
}

void TabControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = QRect(0, kRowHeight - 1, width(), height() - kRowHeight + 1);
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = m_bar->sizeHint();
  frame.tabBarRect = m_bar->geometry();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TabControl::resizeEvent(QResizeEvent*) {
  m_bar->setGeometry(2, 0, std::max(0, width() - 4), kRowHeight);
}

}  // namespace dlg
