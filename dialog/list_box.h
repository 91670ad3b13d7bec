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

 private:
  class ProgramChange;
  bool m_sorted;
  int m_programChange = 0;
};

}  // namespace dlg
