/*
 * Finds the window's shared library, opens it and hands the program's arguments to its entry,
 * whose result becomes the exit status. Failing to find the library or to resolve the entry ends
 * in 2.
 */
#include "app/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "app/window_main.h"

#ifndef VARNEL_WINDOW_LIBRARY
#error "VARNEL_WINDOW_LIBRARY must give the window library's path from the program's folder"
#endif

namespace app {

std::string WindowLibraryPath(const std::string& program) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With the program at /opt/v/bin/varnel and a relative path of ../lib/w.so, the normalised
  // result is /opt/v/lib/w.so.
  const fs::path beside = fs::path(program).parent_path() / VARNEL_WINDOW_LIBRARY;
  if (fs::exists(beside, ec)) return beside.lexically_normal().string();
#ifdef VARNEL_BUILD_WINDOW_LIBRARY
  if (fs::exists(VARNEL_BUILD_WINDOW_LIBRARY, ec)) return VARNEL_BUILD_WINDOW_LIBRARY;
#endif
  return {};
}

int RunWindow(int argc, char** argv) {
  std::error_code ec;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string path = WindowLibraryPath(program);
  if (path.empty()) {
    std::cerr << "varnel: the window cannot start: its library " << VARNEL_WINDOW_LIBRARY
              << " is missing beside " << program << "\n";
    return 2;
  }
  // Bound as a library the program linked would be; never closed: the
  // window's static objects and Qt's own live until exit.
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  using Entry = int (*)(int, char**);
  // A failed dlopen skips dlsym, so the dlerror below still reports why the library did not open;
  // otherwise it reports the failed lookup.
  const auto entry =
      library ? reinterpret_cast<Entry>(dlsym(library, kVarnelWindowEntry)) : nullptr;
  if (!entry) {
    std::cerr << "varnel: the window cannot start: " << dlerror() << "\n";
    return 2;
  }
  return entry(argc, argv);
}

}  // namespace app
