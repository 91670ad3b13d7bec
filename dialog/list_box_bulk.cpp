// Filling a list box with many rows at once: one model insertion instead of
// one per row, which is what a list of a few hundred names costs at start.
#include <QStringList>

#include "cp949.h"
#include "list_box.h"

namespace dlg {

void ListBox::AddStrings(const std::vector<std::string>& texts) {
  if (m_sorted) {
    for (const std::string& text : texts) AddString(text);
    return;
  }
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) items.append(FromCp949(text));
  ++m_programChange;  // the program's change: no SelChanged
  insertItems(count(), items);
  --m_programChange;
}

}  // namespace dlg
