// hardening_kill_writer PATH a|b|loop|start [UID]: saves a big settings file
// through the store. "a" and "b" save one of two states once; "loop" saves a,
// b, a, ... until it is killed, writing "begin N\n" before and "end N\n" after
// save N on stdout; "start" reads the file as a start of the program does.
// The two states differ in every library name (Hangul, in code page 949) and
// in their sizes, so a partial save cannot pass for either. With UID (as
// root) the writer runs as that user.
#include <grp.h>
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
    std::string name;  // "대외비" in code page 949, many times, or a short name
    if (state == 'a') {
      for (int k = 0; k < 30; ++k) name += "\xB4\xEB\xBF\xDC\xBA\xF1";
    } else {
      name = "\xBB\xE7\xBA\xBB";  // "사본"
    }
    settings::WatermarkSettings w = settings::NewLibraryEntry(name + std::to_string(i));
    w.ANGLE = static_cast<std::int16_t>(state == 'a' ? i % 90 : -(i % 90));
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
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: hardening_kill_writer PATH a|b|loop|start [UID]\n");
    return 2;
  }
  if (argc == 4) {
    const auto uid = static_cast<uid_t>(std::stoul(argv[3]));
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 3;
  }
  const std::string path = argv[1];
  const std::string mode = argv[2];
  if (mode == "a" || mode == "b") {
    Save(path, mode[0]);
    return settings::GetProfileStats().failed_writes == 0 ? 0 : 1;
  }
  if (mode == "start") {
    settings::ReadLayoutSettings(path);
    return 0;
  }
  for (long n = 0;; ++n) {
    Say("begin", n);
    Save(path, n % 2 == 0 ? 'a' : 'b');
    Say("end", n);
  }
}
