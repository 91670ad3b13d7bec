#pragma once
// The platform's trackbar over QSlider: scroll events with the platform's
// codes for the user's moves only, and its keys (Left/Up and Page Up move
// towards the minimum).
#include <QSlider>

namespace dlg {

class Trackbar : public QSlider {
  Q_OBJECT
 public:
  Trackbar(Qt::Orientation orientation, QWidget* parent);

  int GetPos() const { return value(); }
  void SetPos(int pos) { setValue(pos); }  // raises no scroll event

 signals:
  // One scroll event (a ScrollCode) at the new position; value() already holds it.
  // A step that leaves the position where it was sends none.
  void Scrolled(int code, int pos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A notch of the wheel: a line up or down (by Qt's lines per notch) and end track.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnAction(int action);
  bool m_inWheel = false;
};

}  // namespace dlg
