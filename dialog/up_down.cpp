#include "dialog/up_down.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "dialog/window_text.h"

namespace dlg {
namespace {
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;
}  // namespace

UpDown::UpDown(QWidget* parent, bool arrowKeys, bool alignRight)
    : QWidget(parent), m_arrowKeys(arrowKeys), m_alignRight(alignRight) {
  setFocusPolicy(Qt::NoFocus);
  m_repeat.setInterval(kRepeatIntervalMs);
  connect(&m_repeat, &QTimer::timeout, this, [this] {
    // mousePressEvent starts the timer with the longer delay, which also becomes its interval, so
    // the first timeout puts the short one back: steps come at 0, 400, 480, 560 ms.
    m_repeat.setInterval(kRepeatIntervalMs);
    if (m_pressed != 0 && m_overPressed) Step(m_pressed);
  });
}

void UpDown::SetBuddy(QLineEdit* buddy) {
  if (m_buddy) m_buddy->removeEventFilter(this);
  m_buddy = buddy;
  if (!m_buddy) return;
  m_buddy->installEventFilter(this);
  if (m_alignRight && m_buddy->parentWidget() == parentWidget()) {
    QRect b = m_buddy->geometry();
    // A buddy 100 wide beside a control 16 wide becomes 84, and the control takes the 16 freed.
    b.setWidth(std::max(0, b.width() - width()));
    m_buddy->setGeometry(b);
    setGeometry(b.x() + b.width(), b.y(), width(), b.height());
  }
}

void UpDown::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  m_pos = ClampToRange(m_pos);
}

int UpDown::ClampToRange(int value) const {
  // std::clamp needs its low bound first, and the range may run backwards.
  return std::clamp(value, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

int UpDown::GetPos() const {
  if (!m_buddy) return m_pos;
  const std::optional<long long> v = TextWholeNumberIn(m_buddy->text(), INT_MIN, INT_MAX);
  if (v && *v == ClampToRange(static_cast<int>(*v))) return static_cast<int>(*v);
  return m_pos;
}

void UpDown::SetPos(int pos) {
  m_pos = ClampToRange(pos);
  WriteBuddy(m_pos);
}

void UpDown::Step(int arrow) {
  // With lower 10 and upper 0 the up arrow counts down, towards upper.
  const int direction = (m_upper >= m_lower ? 1 : -1) * (arrow > 0 ? 1 : -1);
  const int next = ClampToRange(GetPos() + direction);
  m_pos = next;
  WriteBuddy(next);
}

void UpDown::WriteBuddy(int value) {
  if (!m_buddy) return;
  const QString text = QString::number(value);
  // At an end of the range the text stays the same, so no change notification goes out.
  if (m_buddy->text() != text) m_buddy->setText(text);
}

void UpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = halves[i];
    const bool down = m_overPressed && ((i == 0 && m_pressed > 0) || (i == 1 && m_pressed < 0));
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    option.rect = halves[i].adjusted(2, 1, -2, -1);
    style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &option, &painter, this);
  }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = ArrowAt(event->position().toPoint());
  m_overPressed = true;
  Step(m_pressed);
  m_repeat.start(kRepeatDelayMs);
  update();
}

int UpDown::ArrowAt(QPoint at) const {
  if (!rect().contains(at)) return 0;
  return at.y() < height() / 2 ? 1 : -1;
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
  // Held off its arrow, the button stops repeating until the pointer is back.
  const bool over = m_pressed != 0 && ArrowAt(event->position().toPoint()) == m_pressed;
  if (over != m_overPressed) {
    m_overPressed = over;
    update();
  }
}

void UpDown::mouseReleaseEvent(QMouseEvent*) {
  m_pressed = 0;
  m_repeat.stop();
  update();
}

void UpDown::wheelEvent(QWheelEvent* event) {
  // One step per notch; high-resolution wheels add up to whole notches.
  constexpr int kNotch = 120;
  m_wheelDelta += event->angleDelta().y();
  while (m_wheelDelta >= kNotch || m_wheelDelta <= -kNotch) {
    const int arrow = m_wheelDelta > 0 ? 1 : -1;
    // The rest is kept for the next event: three turns of 50 make one step and leave 30.
    m_wheelDelta -= arrow * kNotch;
    if (isEnabled()) Step(arrow);
  }
  event->accept();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  // The event type first: the buddy may be half destroyed when other events
  // arrive, and comparing it with `watched` casts it.
  if (event->type() == QEvent::KeyPress && watched == m_buddy && m_arrowKeys && isEnabled()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dlg
