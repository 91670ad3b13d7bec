#pragma once
// What a watermark page holds and shows for a library entry, and what its
// start leaves in the preview's slot, as one pure rule. The page applies it
// to its controls when an entry is chosen; the command line takes the same
// result for a file, so that window and command line agree by construction.
// Standard C++ only.
#include <string>

#include "settings/settings_records.h"
#include "settings/values.h"
#include "watermark/library_table.h"

namespace watermark {

// Library entry `row` as a page shows it.
struct EntryShown {
  // The page's row once shown: a hand-edited angle becomes the slider's
  // nearest end (and is kept so); the other values stay as read.
  model::WatermarkValues row;
  // The preview's values: the row's, with the font row within the table.
  model::WatermarkValues preview;
  int posMode = 0;     // 0 centred (x and y 0), 1 relative
  int fontIndex = 0;   // the font dialog's face item
  int shadeIndex = 0;  // the font dialog's shade item
};
EntryShown ShowEntry(const model::WatermarkValues& row);

// Watermark page `page` (1..5) after the window's start, from the file at
// `path`: its copy of the library filled and its TAB choice laid over it as
// the page does (FillLibrary, LayTabOver), the chosen entry shown, its slot as
// the preview then holds it (with `use`, the layout page's check) and its
// first-page-only check. The window's start hands this to each page, whose
// controls are built only when it is first shown.
struct PageStart {
  model::SlotValues slot;
  int firstPageOnly = 0;
  NameList names;         // "<None>", then the library's names
  WatermarkTable rows{};  // the page's copy of the library, its TAB laid over
};
PageStart StartOfPage(const std::string& path, int page, int use);

}  // namespace watermark
