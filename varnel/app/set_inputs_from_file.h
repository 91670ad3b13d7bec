#pragma once
// What Set would send for a settings file, read without any window: the
// layout, the five TAB sections and the library as the dialog reads them at
// start, and each watermark slot as the preview holds it once every page has
// been shown. Standard C++ only; the command line's one way to the printer.
#include <string>

#include "printer/command_stream.h"

namespace app {

// The inputs of Set for the file at `path` (a missing file gives the first
// run's defaults). Reads only: nothing is written.
varnel::SetInputs SetInputsFromFile(const std::string& path);

}  // namespace app
