/*
 * Assembles Set's inputs from a settings file: the layout is read and brought within its ranges
 * first, because its WMCHK entries then feed the start state of each watermark page.
 */
#include "app/set_inputs_from_file.h"

#include "layout/layout_values.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/entry_shown.h"

namespace app {

varnel::SetInputs SetInputsFromFile(const std::string& path) {
  settings::ProfileGroup group(path);  // one look at the file for every key
  const settings::LayoutSettings layout = layout::WithinRanges(settings::ReadLayoutSettings(path));
  varnel::SetInputs in;
  in.layout = layout;
  for (int slot = 0; slot < varnel::kSlotCount; ++slot) {
    // Pages count from 1, slots from 0: slot 0 takes page 1.
    const watermark::PageStart start = watermark::StartOfPage(path, slot + 1, layout.WMCHK[slot]);
    in.watermarks[slot] = start.slot;
    in.first_page_only[slot] = start.firstPageOnly;
  }
  return in;
}

}  // namespace app
