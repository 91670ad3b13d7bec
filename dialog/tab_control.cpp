#include "tab_control.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace dlg {

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)) {
  m_bar->setDrawBase(false);
  m_bar->setExpanding(false);
  m_bar->setUsesScrollButtons(true);
  m_bar->setFocusPolicy(Qt::TabFocus);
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
