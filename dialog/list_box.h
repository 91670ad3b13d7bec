#pragma once
// The platform's list box over QListWidget, with code page 949 strings and
// selection changes reported for the user's choice only.
#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

namespace dlg {

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  ListBox(QWidget* parent, bool sorted);

  int AddString(std::string_view text);                // sorted lists insert in order
  int InsertString(int index, std::string_view text);  // -1: at the end
  // AddString for each text in turn, in one insertion where the list is not
  // sorted (list_box_bulk.cpp).
  void AddStrings(const std::vector<std::string>& texts);
  int DeleteString(int index);  // returns the remaining count, -1 when out of range
  void ResetContent();
  int GetCount() const { return count(); }
  // The bytes the item was added with (empty when out of range).
  std::string GetText(int index) const;
  int GetCurSel() const;  // -1 when nothing is selected
  // Selects `index` (-1 clears) without notifying; -1 when out of range.
  int SetCurSel(int index);

 signals:
  void SelChanged();  // the user chose another item
  void DblClicked();  // the user double-clicked an item

 protected:
  // A single-selection list box of the platform cannot be left without a
  // selection by the user: Ctrl+click or Ctrl+Space on the selected row keeps
  // it, and so does a click or a drag that ends away from the rows.
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event = nullptr) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

  // Each key press, mouse press and move of a pressed mouse onto another row
  // is one user action of the list (list_box.cpp).
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class ProgramChange;
  class UserInput;
  void StartAction(const QModelIndex& row);
  bool ProgramTookOver() const { return m_userInput > 0 && m_programTookOver; }

  bool m_sorted;
  int m_programChange = 0;
  int m_userInput = 0;  // input events being handled
  // The program changed the selection during the user's current action: the
  // rest of that action applies nothing of the user's.
  bool m_programTookOver = false;
  QPersistentModelIndex m_actionRow;       // the row the mouse action is on
  QPersistentModelIndex m_programCurrent;  // the current row the program left
};

}  // namespace dlg
