#pragma once
// The preview on screen: a sunken frame whose inside is the preview's client
// area. It holds only a pointer to the state and repaints when it asks to.
#include <QFrame>

class CPreviewCtrl;

namespace preview {

class PreviewWidget : public QFrame {
  Q_OBJECT

 public:
  // `ctrl` must outlive the widget; its repaint hook is set to update().
  explicit PreviewWidget(CPreviewCtrl* ctrl, QWidget* parent = nullptr);
  ~PreviewWidget() override;

  CPreviewCtrl* ctrl() const { return m_pCtrl; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CPreviewCtrl* m_pCtrl;
};

}  // namespace preview
