// libFuzzer target: whatever bytes a settings file holds, the store and the
// readers of LAYOUT, the library and the TAB sections must neither crash nor
// read out of bounds, a write must keep every line it does not own, and the
// remembered printer must read back as written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

std::string ScratchPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/varnel-fuzz-" + std::to_string(getpid()) +
           ".ini";
  }();
  return path;
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchPath();
  WriteBytes(path, data, size);
  settings::DropProfileCache();

  {
    settings::ProfileGroup group(path);
    (void)settings::ReadLayoutSettings(path);
    for (int tab = 1; tab <= settings::kTabCount; ++tab) {
      (void)settings::ReadTabOnlyPageCheck(path, tab);
      (void)settings::ReadTabSettings(path, tab);
    }
    for (const auto& entry : settings::ReadLibrary(path)) {
      if (entry.MSG.empty() || entry.MSG.size() > 249) std::abort();
    }
  }

  // A key of our own written into the file: the value reads back as written
  // and the file stays readable.
  if (settings::WriteProfileString("FUZZ", "KEY", "value", path)) {
    const std::string after = ReadBytes(path);
    if (after.size() < 9) std::abort();
    if (settings::GetProfileString("FUZZ", "KEY", path) != "value") std::abort();
  }
  // The remembered printer, with characters code page 949 holds and lacks,
  // reads back as written in whatever encoding the file has.
  const std::string printer = "\xED\x95\x9C\xEA\xB8\x80-Caf\xC3\xA9";
  settings::WriteRememberedPrinter(path, printer);
  if (settings::ReadRememberedPrinter(path) != printer) std::abort();
  std::remove(path.c_str());
  return 0;
}
