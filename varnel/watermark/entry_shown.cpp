/*
 * Turns a library row into what a page and its preview show, and builds a page's starting state
 * from the settings file. StartOfPage fills the rows, lays the tab's own values over the chosen
 * one, then passes that row through ShowEntry.
 */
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
  // The clamped font goes to the preview alone: a font of 70 stays 70 in shown.row while the
  // preview gets 65.
  shown.preview.font = static_cast<std::int16_t>(shown.fontIndex);
  shown.shadeIndex = ShadeIndexOf(row.shade);
  shown.posMode = (row.x != 0 || row.y != 0) ? 1 : 0;
  return shown;
}

PageStart StartOfPage(const std::string& path, int page, int use) {
  PageStart start;
  FillLibrary(path, start.names, start.rows);
  const TabChoice choice = LayTabOver(path, page, start.names.Count() - 1, start.rows);

  start.firstPageOnly = dlg::CheckState(choice.firstPageOnly);
  start.slot.m_bUse = use;
  start.slot.m_nSelection = choice.list;
  if (choice.list == 0) return start;  // "<None>": the slot sends nothing
  start.slot.m_strText = start.names.NameAt(choice.list);
  start.slot.m_values = ShowEntry(start.rows[choice.list]).preview;
  return start;
}

}  // namespace watermark
