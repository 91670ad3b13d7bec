// hardening_kill_writer PATH a|b|loop: saves a big settings file through the
// store. "a" and "b" save one of two states once; "loop" saves a, b, a, ...
// until it is killed, writing "begin N\n" before and "end N\n" after save N on
// stdout. The two states differ in every library name and in their sizes, so
// a partial save cannot pass for either.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

std::vector<settings::WatermarkSettings> Library(char state) {
  std::vector<settings::WatermarkSettings> entries;
  for (int i = 0; i < settings::kLibraryCapacity; ++i) {
    settings::WatermarkSettings w = settings::NewLibraryEntry(
        state == 'a' ? std::string(200, 'a') + std::to_string(i) : "b" + std::to_string(i));
    w.values.angle = static_cast<std::int16_t>(state == 'a' ? i % 90 : -(i % 90));
    entries.push_back(w);
  }
  return entries;
}

void Save(const std::string& path, char state) {
  settings::ProfileGroup group(path);  // one replacement of the file per save
  settings::LayoutSettings layout;
  layout.PAGECOUNT = state == 'a' ? 3 : 5;
  settings::WriteLayoutSettings(path, layout);
  settings::WriteLibrary(path, Library(state));
}

void Say(const char* what, long n) {
  char line[64];
  const int len = std::snprintf(line, sizeof line, "%s %ld\n", what, n);
  if (write(1, line, static_cast<size_t>(len)) < 0) _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hardening_kill_writer PATH a|b|loop\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string mode = argv[2];
  if (mode == "a" || mode == "b") {
    Save(path, mode[0]);
    return 0;
  }
  for (long n = 0;; ++n) {
    Say("begin", n);
    Save(path, n % 2 == 0 ? 'a' : 'b');
    Say("end", n);
  }
}
