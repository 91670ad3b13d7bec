#pragma once
// What the user is told when the settings could not be saved at the end of a
// run: the file's path and why, in code page 949.
#include <string>

#include "settings/save_error.h"

namespace app {

std::string SaveFailureMessage(const std::string& path, settings::SaveError reason);

}  // namespace app
