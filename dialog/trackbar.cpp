#include "dialog/trackbar.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "dialog/notify.h"

namespace dlg {

Trackbar::Trackbar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
  // The platform's vertical trackbar has its minimum at the top.
  setInvertedAppearance(orientation == Qt::Vertical);
  connect(this, &QAbstractSlider::actionTriggered, this, &Trackbar::OnAction);
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    emit Scrolled(kThumbPosition, value());
    emit Scrolled(kEndTrack, value());
  });
}

void Trackbar::OnAction(int action) {
  int code = -1;
  switch (action) {
    case SliderSingleStepSub:
      code = kLineUp;
      break;
    case SliderSingleStepAdd:
      code = kLineDown;
      break;
    case SliderPageStepSub:
      code = kPageUp;
      break;
    case SliderPageStepAdd:
      code = kPageDown;
      break;
    case SliderToMinimum:
      code = kTop;
      break;
    case SliderToMaximum:
      code = kBottom;
      break;
    case SliderMove:
      code = kThumbTrack;
      break;
    default:
      return;
  }
  const int before = value();
  // Qt applies the new value after this signal; handlers read value().
  setValue(sliderPosition());
  // The wheel moves the thumb through Qt's SliderMove, but is a step, not a drag.
  if (m_inWheel && code == kThumbTrack) code = value() > before ? kLineDown : kLineUp;
  // A key, click or notch at the end of the range moves nothing: no events.
  if (code != kThumbTrack && value() == before) return;
  emit Scrolled(code, value());
  if (code != kThumbTrack) emit Scrolled(kEndTrack, value());
}

void Trackbar::wheelEvent(QWheelEvent* event) {
  m_inWheel = true;
  QSlider::wheelEvent(event);
  m_inWheel = false;
}

void Trackbar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      action = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      action = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = SliderPageStepAdd;
      break;
    case Qt::Key_Home:
      action = SliderToMinimum;
      break;
    case Qt::Key_End:
      action = SliderToMaximum;
      break;
    default:
      QSlider::keyPressEvent(event);
      return;
  }
  triggerAction(action);
  event->accept();
}

}  // namespace dlg
