#include "dialog/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

#include "dialog/cp949.h"

namespace dlg {

namespace {
// Each item keeps the bytes it was given, as the platform's list box does:
// text that does not convert both ways (bytes that are not code page 949, half
// a double-byte character) comes back as it went in.
constexpr int kBytesRole = Qt::UserRole + 949;

QListWidgetItem* NewItem(std::string_view text) {
  auto* item = new QListWidgetItem(FromCp949(text));
  item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  return item;
}
}  // namespace

class ListBox::ProgramChange {
 public:
  explicit ProgramChange(ListBox& box) : m_box(box) { ++m_box.m_programChange; }
  ~ProgramChange() {
    // Qt moves the current row to the user's after a handler ran; it is put
    // back on this one when the input event ends.
    if (--m_box.m_programChange == 0) m_box.m_programCurrent = m_box.currentIndex();
  }

 private:
  ListBox& m_box;
};

// One input event. Qt's item view selects the row a key moved to twice (with
// the current row, then again as a rectangle) and moves the current row after
// selecting, so a handler that sets another selection during the first would
// be overridden and notified again. Once the program has changed the
// selection during the user's action, the rest of the action selects nothing
// and the current row stays where the program left it.
class ListBox::UserInput {
 public:
  explicit UserInput(ListBox& box) : m_box(box) { ++m_box.m_userInput; }
  ~UserInput() {
    if (--m_box.m_userInput > 0 || !m_box.m_programTookOver) return;
    if (m_box.currentIndex() == m_box.m_programCurrent) return;
    ProgramChange guard(m_box);
    m_box.selectionModel()->setCurrentIndex(m_box.m_programCurrent, QItemSelectionModel::NoUpdate);
  }

 private:
  ListBox& m_box;
};

ListBox::ListBox(QWidget* parent, bool sorted) : QListWidget(parent), m_sorted(sorted) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  // Not on currentRowChanged: a mouse press moves the current row before the
  // selection, and GetCurSel reads the selection. Qt signals a change of the
  // selection only when there is one; UserInput keeps it to one per action.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_programChange > 0) {
      if (m_userInput > 0) m_programTookOver = true;
      return;
    }
    emit SelChanged();
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DblClicked(); });
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
  // A press, move or release away from the rows leaves the selection alone
  // (Qt would clear it).
  if (!index.isValid() || ProgramTookOver()) return QItemSelectionModel::NoUpdate;
  QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    flags &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Deselect |
                                                  QItemSelectionModel::Toggle);
    if (index.isValid()) flags |= QItemSelectionModel::Select;
  }
  return flags;
}

void ListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (ProgramTookOver()) return;
  QListWidget::setSelection(rect, command);
}

void ListBox::StartAction(const QModelIndex& row) {
  m_programTookOver = false;
  m_actionRow = row;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  UserInput input(*this);
  StartAction(QModelIndex());
  QListWidget::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  UserInput input(*this);
  StartAction(indexAt(event->position().toPoint()));
  QListWidget::mousePressEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
  UserInput input(*this);
  // Reaching another row with the button held is a new choice; moving within
  // the row, or off the rows, is still the press's.
  const QModelIndex row = indexAt(event->position().toPoint());
  if ((event->buttons() & Qt::LeftButton) && row.isValid() && row != m_actionRow) StartAction(row);
  QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  UserInput input(*this);
  QListWidget::mouseReleaseEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  UserInput input(*this);
  QListWidget::mouseDoubleClickEvent(event);
}

int ListBox::AddString(std::string_view text) {
  QListWidgetItem* item = NewItem(text);
  int at = count();
  if (m_sorted) {
    at = 0;
    while (at < count() &&
           QString::compare(this->item(at)->text(), item->text(), Qt::CaseInsensitive) <= 0)
      ++at;
  }
  ProgramChange guard(*this);
  insertItem(at, item);
  return at;
}

// Many rows at once: one model insertion instead of one per row, which is
// what a list of a few hundred names costs at start.
void ListBox::AddStrings(const std::vector<std::string>& texts) {
  if (m_sorted) {
    for (const std::string& text : texts) AddString(text);
    return;
  }
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) items.append(FromCp949(text));
  const int first = count();
  ProgramChange guard(*this);
  insertItems(first, items);
  // Only a text that does not convert both ways needs its bytes kept.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (Cp949EncodesBackTo(items[static_cast<qsizetype>(i)], texts[i])) continue;
    item(first + static_cast<int>(i))
        ->setData(kBytesRole, QByteArray(texts[i].data(), static_cast<qsizetype>(texts[i].size())));
  }
}

int ListBox::InsertString(int index, std::string_view text) {
  if (index > count()) return -1;
  const int at = index < 0 ? count() : index;
  ProgramChange guard(*this);
  insertItem(at, NewItem(text));
  return at;
}

int ListBox::DeleteString(int index) {
  if (index < 0 || index >= count()) return -1;
  ProgramChange guard(*this);
  const bool wasSelected = GetCurSel() == index;
  delete takeItem(index);
  // The platform leaves no selection when the selected item goes.
  if (wasSelected) {
    clearSelection();
    setCurrentRow(-1);
  }
  return count();
}

void ListBox::ResetContent() {
  ProgramChange guard(*this);
  clear();
}

std::string ListBox::GetText(int index) const {
  const QListWidgetItem* it = item(index);
  if (!it) return {};
  const QByteArray bytes = it->data(kBytesRole).toByteArray();
  if (FromCp949(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ==
      it->text())
    return bytes.toStdString();
  return ToCp949(it->text());  // text set by other means
}

int ListBox::GetCurSel() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

int ListBox::SetCurSel(int index) {
  ProgramChange guard(*this);
  if (index < 0 || index >= count()) {
    clearSelection();
    setCurrentRow(-1);
    return -1;  // as the platform, also for the -1 that clears
  }
  setCurrentRow(index);
  return index;
}

}  // namespace dlg
