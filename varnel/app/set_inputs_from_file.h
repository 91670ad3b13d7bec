#pragma once
// What Set would send for a settings file, read without any window: the
// layout, the five TAB sections and the library as the dialog reads them at
// start, and each watermark slot as the preview holds it once every page has
// been shown. Standard C++ only; the command line's one way to the printer.
#include <string>

#include "printer/command_stream.h"
#include "settings/settings_records.h"

namespace app {

// The layout values that commands 7 and 8 use, from a LAYOUT record.
varnel::LayoutValues ToLayoutValues(const settings::LayoutSettings& layout);

// The inputs of Set for the file at `path` (a missing file gives the first
// run's defaults). Reads only: nothing is written.
varnel::SetInputs SetInputsFromFile(const std::string& path);

}  // namespace app
