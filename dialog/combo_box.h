#pragma once
// The platform's combo box over QComboBox, with code page 949 strings. A
// drop-down combo has an edit field; a drop-list combo has none.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <optional>
#include <string>
#include <string_view>

namespace dlg {

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  ComboBox(QWidget* parent, bool withEditField, bool sorted);

  int AddString(std::string_view text);                // sorted combos insert in order
  int InsertString(int index, std::string_view text);  // -1: at the end
  int DeleteString(int index);  // returns the remaining count, -1 when out of range
  void ResetContent();
  int GetCount() const { return count(); }
  std::string GetLBText(int index) const;  // empty when out of range
  int GetCurSel() const { return currentIndex(); }
  // Selects `index` without notifying; an index out of range (or -1) leaves
  // no item selected and returns -1.
  int SetCurSel(int index);
  // First item at or after `start + 1` (wrapping) that begins with `prefix`,
  // letter case ignored; -1 when none. `start` -1 searches from the top.
  int FindString(int start, std::string_view prefix) const;
  // Selects FindString's item without notifying; -1 and no change when none.
  int SelectString(int start, std::string_view prefix);
  // The edit field's text, or the selected item's text without an edit field.
  std::string GetWindowText() const;
  void SetWindowText(std::string_view text);  // edit field only

  // The height in pixels that the open list may take: the template's height
  // less the closed box. The list shows as many whole rows as fit in it (at
  // least one) and scrolls the rest.
  void SetListRoom(int pixels) { m_listRoom = pixels; }
  int ListRoom() const { return m_listRoom; }

  // Selects the shown item in the list while the list is closed (Qt does so
  // when it opens), so that assistive tools find it selected there too.
  void SelectCurrentInList();

  // The list drops below the box, as the platform's drop-down lists do
  // (some Qt styles open it over the box, centred on the current item).
  void showPopup() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user chose an item, once the box shows it; not for choosing the item
  // (and text) the box showed already. A key that moves the selection in the
  // open list chooses too: the box shows the row at once, and the list stays
  // open; the pointer hovering over a row chooses nothing.
  void SelChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Shown {
    int index;
    QString text;
  };
  // What the box showed when the user's action (key, notch, opened list) began.
  void NoteStateBeforeAction();

  // Sets maxVisibleItems to the rows of the open list that fit m_listRoom.
  void FitListToRoom();
  // Watches the open list's input, once the list exists.
  void WatchList();
  // The open list's current row moved: by a key, the box takes the row and
  // notifies; by the pointer hovering, nothing happens until a click or Enter.
  void OnListRowMoved(int row);

  enum class ListInput { None, Key, Pointer };

  bool m_sorted;
  int m_listRoom = 0;                // 0: Qt's own maxVisibleItems
  mutable bool m_sizeAsked = false;  // Qt keeps the answer until style or font change
  std::optional<Shown> m_beforeAction;
  QPointer<QAbstractItemView> m_list;       // the open list, once watched
  ListInput m_listInput = ListInput::None;  // the input the open list handles now
  bool m_notifyingFromList = false;
};

// Prefix search shared by the exchange and ComboBox::FindString.
int FindItemWithPrefix(const QComboBox& combo, int start, const QString& prefix);

}  // namespace dlg
