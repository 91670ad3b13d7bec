#include "preview/preview_widget.h"

#include <QPainter>

#include "preview/preview_ctrl.h"
#include "preview/preview_painter.h"

namespace preview {

PreviewWidget::PreviewWidget(CPreviewCtrl* ctrl, QWidget* parent) : QFrame(parent), m_pCtrl(ctrl) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // the sunken client edge
  setAttribute(Qt::WA_OpaquePaintEvent);             // every pixel is painted
  if (m_pCtrl) m_pCtrl->SetRepaintHook([this] { update(); });
}

PreviewWidget::~PreviewWidget() {
  if (m_pCtrl) m_pCtrl->SetRepaintHook(nullptr);  // the state may outlive the widget
}

void PreviewWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!m_pCtrl) return;
  QPainter painter(this);
  PaintPreview(painter, *m_pCtrl, contentsRect());
}

}  // namespace preview
