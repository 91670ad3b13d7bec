#include "combo_box.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "cp949.h"

namespace dlg {

int FindItemWithPrefix(const QComboBox& combo, int start, const QString& prefix) {
  const int n = combo.count();
  if (n == 0) return -1;
  const int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (combo.itemText(i).startsWith(prefix, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

ComboBox::ComboBox(QWidget* parent, bool withEditField, bool sorted)
    : QComboBox(parent), m_sorted(sorted) {
  setEditable(withEditField);
  setInsertPolicy(QComboBox::NoInsert);
  if (withEditField) setCompleter(nullptr);  // the platform does not complete
  connect(this, &QComboBox::activated, this, [this](int) {
    // Qt signals a pick of the item already shown too; it changed nothing.
    const std::optional<Shown> before = std::exchange(m_beforeAction, std::nullopt);
    if (before && before->index == currentIndex() && before->text == currentText()) return;
    emit SelChanged();
  });
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (findChild<QAbstractItemView*>()) SelectCurrentInList();  // a list made already
  });
}

void ComboBox::NoteStateBeforeAction() {
  m_beforeAction = Shown{currentIndex(), currentText()};
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
  NoteStateBeforeAction();
  QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
  NoteStateBeforeAction();
  QComboBox::wheelEvent(event);
}

QSize ComboBox::sizeHint() const {
  m_sizeAsked = true;
  return QComboBox::sizeHint();
}

QSize ComboBox::minimumSizeHint() const {
  m_sizeAsked = true;
  return QComboBox::minimumSizeHint();
}

void ComboBox::changeEvent(QEvent* event) {
  // Qt answers a new style or font by building the box's list (to hand it the
  // font and the style's item delegate), which it otherwise builds when the
  // list is first opened, in the box's font and with that delegate. Before the
  // box is first shown and its size asked, nothing else of that answer is of
  // use: the edit field is placed when the box is first shown.
  const bool styleOrFont =
      event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
  if (styleOrFont && !m_sizeAsked && !testAttribute(Qt::WA_WState_Polished) &&
      !findChild<QAbstractItemView*>()) {
    QWidget::changeEvent(event);
    return;
  }
  QComboBox::changeEvent(event);
}

void ComboBox::FitListToRoom() {
  if (m_listRoom <= 0 || count() == 0) return;
  QAbstractItemView* list = view();  // made now when first opened
  const int row = std::max(1, list->sizeHintForRow(0));
  // Qt adds the frames of the popup and of the list to the rows' height.
  const QWidget* popup = list->parentWidget();
  const QMargins frames = popup->contentsMargins() + list->contentsMargins();
  const int rows = (m_listRoom - frames.top() - frames.bottom()) / row;
  setMaxVisibleItems(std::max(1, rows));
}

void ComboBox::WatchList() {
  if (m_list) return;
  m_list = view();
  // Installed after Qt's own filters on the list: this one sees each event first.
  m_list->installEventFilter(this);
  m_list->viewport()->installEventFilter(this);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { OnListRowMoved(current.row()); });
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
  // Qt's own filter on the edit field comes here too.
  if (!m_list || (watched != m_list && watched != m_list->viewport()))
    return QComboBox::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      m_listInput = ListInput::Key;
      break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
      m_listInput = ListInput::Pointer;
      break;
    default:
      break;
  }
  return QComboBox::eventFilter(watched, event);
}

void ComboBox::OnListRowMoved(int row) {
  if (m_listInput != ListInput::Key || m_notifyingFromList || !view()->isVisible()) return;
  if (row < 0 || row >= count() || row == currentIndex()) return;
  m_notifyingFromList = true;
  setCurrentIndex(row);
  // Enter on this row, or a click on it, chooses what the box shows already.
  NoteStateBeforeAction();
  emit SelChanged();
  // A handler that selected another item has the last word; the list's row follows it.
  NoteStateBeforeAction();
  if (view()->currentIndex().row() != currentIndex())
    view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
  m_notifyingFromList = false;
}

void ComboBox::SelectCurrentInList() {
  QAbstractItemView* list = view();
  if (list->isVisible()) return;
  const QModelIndex shown = model()->index(currentIndex(), modelColumn(), rootModelIndex());
  if (list->currentIndex() == shown &&
      (!shown.isValid() || list->selectionModel()->isSelected(shown)))
    return;
  list->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
}

void ComboBox::showPopup() {
  NoteStateBeforeAction();
  FitListToRoom();
  WatchList();
  m_listInput = ListInput::None;  // Qt puts the list's row on the box's item
  QComboBox::showPopup();
  QWidget* popup = view() ? view()->window() : nullptr;
  if (popup && popup != window()) popup->move(mapToGlobal(QPoint(0, height())));
}

int ComboBox::AddString(std::string_view text) {
  const QString item = FromCp949(text);
  int at = count();
  if (m_sorted) {
    at = 0;
    while (at < count() && QString::compare(itemText(at), item, Qt::CaseInsensitive) <= 0) ++at;
  }
  insertItem(at, item);
  return at;
}

int ComboBox::InsertString(int index, std::string_view text) {
  if (index > count()) return -1;
  const int at = index < 0 ? count() : index;
  insertItem(at, FromCp949(text));
  return at;
}

int ComboBox::DeleteString(int index) {
  if (index < 0 || index >= count()) return -1;
  removeItem(index);
  return count();
}

void ComboBox::ResetContent() {
  clear();
}

std::string ComboBox::GetLBText(int index) const {
  if (index < 0 || index >= count()) return {};
  return ToCp949(itemText(index));
}

int ComboBox::SetCurSel(int index) {
  if (index < 0 || index >= count()) {
    setCurrentIndex(-1);
    return -1;
  }
  setCurrentIndex(index);
  return index;
}

int ComboBox::FindString(int start, std::string_view prefix) const {
  return FindItemWithPrefix(*this, start, FromCp949(prefix));
}

int ComboBox::SelectString(int start, std::string_view prefix) {
  const int i = FindString(start, prefix);
  if (i >= 0) setCurrentIndex(i);
  return i;
}

std::string ComboBox::GetWindowText() const {
  if (isEditable()) return ToCp949(lineEdit()->text());
  return currentIndex() >= 0 ? ToCp949(currentText()) : std::string();
}

void ComboBox::SetWindowText(std::string_view text) {
  if (isEditable()) setEditText(FromCp949(text));
}

}  // namespace dlg
