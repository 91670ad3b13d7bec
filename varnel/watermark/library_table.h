#pragma once
// A watermark page's copy of the library: 255 rows of values indexed by list
// position (row 0 is "<None>"), filled from WM1..WM254, overlaid by the tab's
// own section TABk and written back at exit. Standard C++ only: the names live
// in the page's list control, reached here through LibraryNames.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_records.h"

namespace watermark {

// The page's library values by list position.
using WatermarkTable = std::array<model::WatermarkValues, model::kLibraryPositions>;

// Values of a newly created library entry: 0, 0, 0, 0, 60, 60, 0.
model::WatermarkValues NewEntryRow();

// The ordered names of a library list (position 0 is "<None>").
class LibraryNames {
 public:
  virtual ~LibraryNames() = default;
  virtual void Reset() = 0;
  virtual void Append(const std::string& name) = 0;
  // Append for each name in turn; a list control can take them in one go.
  virtual void AppendAll(const std::vector<std::string>& names) {
    for (const std::string& name : names) Append(name);
  }
  virtual int Count() const = 0;                       // positions, "<None>" included
  virtual std::string NameAt(int position) const = 0;  // "" outside 0..Count()-1
};

// The names of a library list held without a list control: what a page keeps
// until its window is built, and what the command line reads.
class NameList : public LibraryNames {
 public:
  void Reset() override { m_names.clear(); }
  void Append(const std::string& name) override { m_names.push_back(name); }
  int Count() const override { return static_cast<int>(m_names.size()); }
  std::string NameAt(int position) const override {
    return position >= 0 && position < Count() ? m_names[static_cast<std::size_t>(position)] : "";
  }
  const std::vector<std::string>& All() const { return m_names; }

 private:
  std::vector<std::string> m_names;
};

// Rebuilds the names ("<None>", then every non-empty WMi MSG in order) and the
// rows 1..n from the library sections; rows after n keep what they held.
void FillLibrary(const std::string& path, LibraryNames& names, WatermarkTable& rows);

// The tab's choice read from TABk: its first-page-only check and the position
// it chose, taken as 0 when it lies outside 0..lastPosition (a hand-edited
// file). For a position other than 0 the tab's seven values replace that row.
struct TabChoice {
  int firstPageOnly = 0;
  int list = 0;
};
TabChoice LayTabOver(const std::string& path, int tab, int lastPosition, WatermarkTable& rows);

// Rows after `position` move down by one, for a list of `count` positions
// (the names from before the deletion). Nothing happens for a position
// outside 1..count-1.
void RemoveEntryRows(WatermarkTable& rows, int count, int position);

// TABk: ONLYPAGECHECK and, for a selection that is not negative, LIST, MSG
// and the seven values of its row. A selection past the list or the table is
// written as 0 ("<None>" and zeros), so that no row outside is read.
void WriteTab(const std::string& path, int tab, int firstPageOnly, int selection,
              const LibraryNames& names, const WatermarkTable& rows);

// Page 1's exit save: WM1..WMn get the names (with the new-entry values for
// named ones), then TAB1 as WriteTab, then WM(n+1)..WM254 an empty MSG. This
// order fixes the section layout of a new file. Written once, as a group.
void WriteLibraryAndTab1(const std::string& path, int firstPageOnly, int selection,
                         const LibraryNames& names, const WatermarkTable& rows);

// Indexes into the fixed tables for values as read from a file: the font
// row clamped into 0..65, the shade's tenth clamped into 0..10.
int FontRowIndex(int font);
int ShadeIndexOf(int shadePercent);
// The grey shown for a shade: shade 0 shows the 10 % grey (index 1).
int ShadeColourIndexForPercent(int shadePercent);
int ShadeColourIndexForIndex(int shadeIndex);

}  // namespace watermark
