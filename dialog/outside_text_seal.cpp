#include "dialog/outside_text_seal.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace dlg {
namespace {

class OutsideTextFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection on X11.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

void SealAgainstOutsideText(QLineEdit& edit) {
  edit.setContextMenuPolicy(Qt::NoContextMenu);
  edit.setAcceptDrops(false);
  edit.setDragEnabled(false);
  edit.installEventFilter(new OutsideTextFilter(&edit));
}

}  // namespace dlg
