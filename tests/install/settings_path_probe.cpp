// Prints the settings file path this program would use (the program's own
// rule and per-user fallback), so that a test can place it where varnel is
// installed and see which folder the store chooses there.
#include <cstdio>

#include "settings/settings_file.h"

int main() {
  std::printf("%s\n", settings::SettingsFilePath().c_str());
  return 0;
}
