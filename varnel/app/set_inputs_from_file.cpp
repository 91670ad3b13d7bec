#include "app/set_inputs_from_file.h"

#include <algorithm>
#include <vector>

#include "layout/layout_values.h"
#include "preview/font_table.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/library_table.h"

namespace app {
namespace {

// The angle slider's range: a hand-edited angle is shown, kept and sent as
// the slider's nearest end.
constexpr int kAngleMin = -90;
constexpr int kAngleMax = 90;

// A check box holds 0, 1 or 2; the exchange writes any other value as 0.
int CheckState(int value) {
  return value >= 0 && value <= 2 ? value : 0;
}

// The slot of watermark page `page` (1..5) as its start-up leaves the
// preview: its TAB choice laid over its copy of the library, then the entry's
// row pushed through the page's controls.
varnel::SlotValues SlotAfterStart(const std::string& path, int page,
                                  const std::vector<settings::WatermarkSettings>& library, int use,
                                  int* firstPageOnly) {
  watermark::WatermarkTable rows{};
  const int count =
      std::min<int>(static_cast<int>(library.size()), watermark::kLibraryPositions - 1);
  for (int i = 1; i <= count; ++i) rows[i] = watermark::RowFrom(library[i - 1]);
  const watermark::TabChoice choice = watermark::LayTabOver(path, page, count, rows);
  *firstPageOnly = CheckState(choice.firstPageOnly);

  varnel::SlotValues s;
  s.m_bUse = use;
  s.m_nSelection = choice.list;
  if (choice.list == 0) return s;  // "<None>": the slot sends nothing
  const WatermarkEntry& row = rows[choice.list];
  s.m_strText = library[choice.list - 1].MSG;
  s.m_nAngle = std::clamp<int>(row.angle, kAngleMin, kAngleMax);
  s.m_nX = row.x;
  s.m_nY = row.y;
  s.m_nFontId = preview::FontTableAt(watermark::FontRowIndex(row.font)).nPrinterFont;
  s.m_nFontSize = row.size;
  s.m_nShadeLevel = row.shade;
  s.m_bOutline = row.outline;
  return s;
}

}  // namespace

varnel::LayoutValues ToLayoutValues(const settings::LayoutSettings& layout) {
  varnel::LayoutValues v;
  v.PAGECOUNT = layout.PAGECOUNT;
  v.BORDER = layout.BORDER;
  v.LINE = layout.LINE;
  v.SOURCEPAPER = layout.SOURCEPAPER;
  v.BINDCHK = layout.BINDCHK;
  v.BINDDIR = layout.BINDDIR;
  v.BINDSIZE = layout.BINDSIZE;
  return v;
}

varnel::SetInputs SetInputsFromFile(const std::string& path) {
  settings::ProfileGroup group(path);  // one look at the file for every key
  const settings::LayoutSettings layout = layout::WithinRanges(settings::ReadLayoutSettings(path));
  varnel::SetInputs in;
  in.layout = ToLayoutValues(layout);
  const std::vector<settings::WatermarkSettings> library = settings::ReadLibrary(path);
  for (int slot = 0; slot < varnel::kSlotCount; ++slot) {
    in.watermarks[slot] =
        SlotAfterStart(path, slot + 1, library, layout.WMCHK[slot], &in.first_page_only[slot]);
  }
  return in;
}

}  // namespace app
