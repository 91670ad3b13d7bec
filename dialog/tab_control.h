#pragma once
// The platform's tab control: a row of tabs over a framed pane. Pages are
// plain children of this widget, placed by their owner (Qt's QTabWidget would
// manage their geometry itself).
#include <QTabBar>
#include <QWidget>

namespace dlg {

class TabControl : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 21;  // the tab row, in pixels

  explicit TabControl(QWidget* parent);

  // Text only; returns the new tab's index.
  int InsertItem(int index, const QString& text);
  int GetItemCount() const { return m_bar->count(); }
  int GetCurSel() const { return m_bar->currentIndex(); }
  // Selects a tab without notifying; returns the previous selection.
  int SetCurSel(int index);
  QTabBar* TabBar() const { return m_bar; }

 signals:
  void SelChanged();  // the user chose another tab

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* m_bar;
  bool m_programChange = false;
};

}  // namespace dlg
