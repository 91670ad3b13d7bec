/*
 * Moves a page's names and values between the settings file and memory, and maps stored font and
 * shade numbers to table indexes. A list position serves as the row number in the table, so names
 * and rows must be filled, shifted and saved in step. FillLibrary has to run before LayTabOver,
 * which replaces one of the filled rows.
 */
#include "watermark/library_table.h"

#include <algorithm>

#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace watermark {
namespace {

// The entries 1..n of the list, at most the 254 the file can hold.
int EntryCount(const LibraryNames& names) {
  return std::clamp(names.Count() - 1, 0, settings::kLibraryCapacity);
}

}  // namespace

model::WatermarkValues NewEntryRow() {
  return settings::NewLibraryEntry().values;
}

void FillLibrary(const std::string& path, LibraryNames& names, WatermarkTable& rows) {
  const std::vector<settings::WatermarkSettings> library = settings::ReadLibrary(path);
  names.Reset();
  std::vector<std::string> all{model::kNoneName};
  int position = 0;
  for (const settings::WatermarkSettings& w : library) {
    // Tested before either container grows, so names and rows stop together at the last table row,
    // 254.
    if (position + 1 >= model::kLibraryPositions) break;
    all.push_back(w.MSG);
    rows[++position] = w.values;
  }
  names.AppendAll(all);
}

TabChoice LayTabOver(const std::string& path, int tab, int lastPosition, WatermarkTable& rows) {
  const settings::TabSettings t = settings::ReadTabSettings(path, tab);
  TabChoice choice;
  choice.firstPageOnly = t.ONLYPAGECHECK;
  const int last = std::min(lastPosition, model::kLibraryPositions - 1);
  choice.list = (t.LIST >= 0 && t.LIST <= last) ? t.LIST : 0;
  if (choice.list != 0) rows[choice.list] = t.entry.values;
  return choice;
}

void RemoveEntryRows(WatermarkTable& rows, int count, int position) {
  count = std::min(count, model::kLibraryPositions);
  if (position < 1 || position >= count) return;
  // With count 5 and position 2, row 3 goes to 2 and row 4 to 3; row 4 keeps its old values, now
  // past the end of the list.
  for (int j = position; j <= count - 2; ++j) rows[j] = rows[j + 1];
}

void WriteTab(const std::string& path, int tab, int firstPageOnly, int selection,
              const LibraryNames& names, const WatermarkTable& rows) {
  settings::TabSettings t;
  t.ONLYPAGECHECK = firstPageOnly;
  t.LIST = selection;
  if (selection >= names.Count() || selection >= model::kLibraryPositions) t.LIST = 0;
  // A page without a preview passes -1, which skips this step and keeps the index from going below
  // 0.
  if (t.LIST >= 0) t.entry = {names.NameAt(t.LIST), rows[t.LIST]};
  settings::WriteTabSettings(path, tab, t);
}

void WriteLibraryAndTab1(const std::string& path, int firstPageOnly, int selection,
                         const LibraryNames& names, const WatermarkTable& rows) {
  settings::ProfileGroup group(path);
  const int n = EntryCount(names);
  for (int i = 1; i <= n; ++i) {
    const std::string section = settings::LibrarySection(i);
    // These are the new-entry values, not the ones in rows: the selected row's edited values reach
    // the file through TAB1 below.
    const settings::WatermarkSettings w = settings::NewLibraryEntry(names.NameAt(i));
    settings::WriteProfileString(section, "MSG", w.MSG, path);
    if (!w.MSG.empty()) settings::WriteWatermarkValues(section, w, path);
  }
  WriteTab(path, 1, firstPageOnly, selection, names, rows);
  for (int i = n + 1; i <= settings::kLibraryCapacity; ++i)
    settings::WriteProfileString(settings::LibrarySection(i), "MSG", "", path);
}

int FontRowIndex(int font) {
  return std::clamp(font, 0, model::kFontRows - 1);
}

int ShadeIndexOf(int shadePercent) {
  // 47 gives 4 and 100 gives 10; 250 would give 25 and is held at 10.
  return std::clamp(shadePercent / 10, 0, model::kShadeColours - 1);
}

int ShadeColourIndexForPercent(int shadePercent) {
  return shadePercent == 0 ? 1 : ShadeIndexOf(shadePercent);
}

int ShadeColourIndexForIndex(int shadeIndex) {
  return shadeIndex == 0 ? 1 : std::clamp(shadeIndex, 0, model::kShadeColours - 1);
}

}  // namespace watermark
