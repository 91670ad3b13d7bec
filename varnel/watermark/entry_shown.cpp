#include "watermark/entry_shown.h"

#include <algorithm>

#include "dialog/check_state.h"
#include "watermark/library_table.h"

namespace watermark {

EntryShown ShowEntry(const model::WatermarkValues& row) {
  EntryShown shown;
  shown.row = row;
  shown.row.angle =
      static_cast<std::int16_t>(std::clamp<int>(row.angle, model::kAngleMin, model::kAngleMax));
  shown.preview = shown.row;
  shown.fontIndex = FontRowIndex(row.font);
  shown.preview.font = static_cast<std::int16_t>(shown.fontIndex);
  shown.shadeIndex = ShadeIndexOf(row.shade);
  shown.posMode = (row.x != 0 || row.y != 0) ? 1 : 0;
  return shown;
}

PageStart StartOfPage(const std::string& path, int page,
                      const std::vector<settings::WatermarkSettings>& library, int use) {
  WatermarkTable rows{};
  const int count = std::min<int>(static_cast<int>(library.size()), model::kLibraryCapacity);
  for (int i = 1; i <= count; ++i) rows[i] = library[i - 1].values;
  const TabChoice choice = LayTabOver(path, page, count, rows);

  PageStart start;
  start.firstPageOnly = dlg::CheckState(choice.firstPageOnly);
  start.slot.m_bUse = use;
  start.slot.m_nSelection = choice.list;
  if (choice.list == 0) return start;  // "<None>": the slot sends nothing
  start.slot.m_strText = library[choice.list - 1].MSG;
  start.slot.m_values = ShowEntry(rows[choice.list]).preview;
  return start;
}

}  // namespace watermark
