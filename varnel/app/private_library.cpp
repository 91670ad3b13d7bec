#include "app/private_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "app/library_entries.h"

#if !defined(VARNEL_COMMAND_LINE_LIBRARY) || !defined(VARNEL_WINDOW_LIBRARY)
#error \
    "VARNEL_COMMAND_LINE_LIBRARY and VARNEL_WINDOW_LIBRARY give the paths from the program's folder"
#endif
// The package's program has no build tree to fall back on.
#ifndef VARNEL_BUILD_COMMAND_LINE_LIBRARY
#define VARNEL_BUILD_COMMAND_LINE_LIBRARY ""
#endif
#ifndef VARNEL_BUILD_WINDOW_LIBRARY
#define VARNEL_BUILD_WINDOW_LIBRARY ""
#endif

namespace app {

const PrivateLibrary kCommandLineLibrary = {"command line", VARNEL_COMMAND_LINE_LIBRARY,
                                            VARNEL_BUILD_COMMAND_LINE_LIBRARY, kCommandLineEntry};
const PrivateLibrary kWindowLibrary = {"window", VARNEL_WINDOW_LIBRARY, VARNEL_BUILD_WINDOW_LIBRARY,
                                       kWindowEntry};

std::string PrivateLibraryPath(const PrivateLibrary& library, const std::string& program) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Never relative to the working folder: without /proc the program has no
  // folder to look in.
  if (fs::path(program).is_absolute()) {
    const fs::path beside = fs::path(program).parent_path() / library.fromProgram;
    if (fs::exists(beside, ec)) return beside.lexically_normal().string();
  }
  if (*library.inBuildTree && fs::exists(library.inBuildTree, ec)) return library.inBuildTree;
  return {};
}

int RunPrivateLibrary(const PrivateLibrary& library, int argc, char** argv) {
  std::error_code ec;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string path = PrivateLibraryPath(library, program);
  if (path.empty()) {
    std::cerr << "varnel: the " << library.name << " cannot start: its library "
              << library.fromProgram << " is missing beside " << program << "\n";
    return 2;
  }
  // Bound as a library the program linked would be; never closed: its static
  // objects, and Qt's, live until the program ends.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  using Entry = int (*)(int, char**);
  const auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, library.entry)) : nullptr;
  if (!entry) {
    std::cerr << "varnel: the " << library.name << " cannot start: " << dlerror() << "\n";
    return 2;
  }
  return entry(argc, argv);
}

}  // namespace app
