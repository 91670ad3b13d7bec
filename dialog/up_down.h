#pragma once
// The platform's up-down control, which Qt lacks: two arrows that step the
// integer text of a buddy edit within a range and write it with setText, so
// the buddy's text-change notifications follow as for typed text.
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace dlg {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  // `arrowKeys`: the buddy's Up and Down keys step too. `alignRight`: setting
  // a buddy moves the control to the buddy's right edge and narrows the buddy
  // by the control's width, as the platform's right-aligned style does.
  UpDown(QWidget* parent, bool arrowKeys, bool alignRight);

  void SetBuddy(QLineEdit* buddy);
  QLineEdit* GetBuddy() const { return m_buddy; }

  // `lower` is the end the down arrow moves towards; it may exceed `upper`.
  void SetRange(int lower, int upper);
  int Lower() const { return m_lower; }
  int Upper() const { return m_upper; }

  // The position: the buddy's number when it is a whole number in range,
  // else the last position.
  int GetPos() const;
  // Clamps `pos` into the range and writes it into the buddy.
  void SetPos(int pos);

  // One press of an arrow: +1 up, -1 down. Does not wrap at the ends.
  void Step(int arrow);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;  // a notch away from the user: up
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ClampToRange(int value) const;
  int ArrowAt(QPoint at) const;  // +1 up, -1 down, 0 off the control
  void WriteBuddy(int value);

  QPointer<QLineEdit> m_buddy;
  bool m_arrowKeys;
  bool m_alignRight;
  int m_lower = 0;
  int m_upper = 100;
  int m_pos = 0;
  int m_pressed = 0;           // arrow held down: +1, -1 or 0
  bool m_overPressed = false;  // the pointer is on the held arrow
  int m_wheelDelta = 0;
  QTimer m_repeat;
};

}  // namespace dlg
