#include "watermark/entry_shown.h"

#include <algorithm>
#include <vector>

#include "dialog/check_state.h"
#include "watermark/library_table.h"

namespace watermark {
namespace {

// The names of a library list without a list control.
class NameList : public LibraryNames {
 public:
  void Reset() override { m_names.clear(); }
  void Append(const std::string& name) override { m_names.push_back(name); }
  int Count() const override { return static_cast<int>(m_names.size()); }
  std::string NameAt(int position) const override {
    return position >= 0 && position < Count() ? m_names[static_cast<std::size_t>(position)] : "";
  }

 private:
  std::vector<std::string> m_names;
};

}  // namespace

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

PageStart StartOfPage(const std::string& path, int page, int use) {
  NameList names;
  WatermarkTable rows{};
  FillLibrary(path, names, rows);
  const TabChoice choice = LayTabOver(path, page, names.Count() - 1, rows);

  PageStart start;
  start.firstPageOnly = dlg::CheckState(choice.firstPageOnly);
  start.slot.m_bUse = use;
  start.slot.m_nSelection = choice.list;
  if (choice.list == 0) return start;  // "<None>": the slot sends nothing
  start.slot.m_strText = names.NameAt(choice.list);
  start.slot.m_values = ShowEntry(rows[choice.list]).preview;
  return start;
}

}  // namespace watermark
