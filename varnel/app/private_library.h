#pragma once
// The front door's way to the program's private libraries (library_entries.h),
// loaded only when their part is wanted. Standard C++ and libdl only.
#include <string>

namespace app {

struct PrivateLibrary {
  const char* name;         // as the messages call it
  const char* fromProgram;  // the path relative to the program's own folder
  const char* inBuildTree;  // the build's own library; "" in the package
  const char* entry;        // its entry's name
};

extern const PrivateLibrary kCommandLineLibrary;
extern const PrivateLibrary kWindowLibrary;

// The library's path: beside the program (`program`: the program's resolved
// path) as installed, else, for a program of the build tree run from a copy,
// the build's own library; "" when neither exists.
std::string PrivateLibraryPath(const PrivateLibrary& library, const std::string& program);

// Loads the library and runs its entry with the program's arguments; its exit
// status, or 2 with one line on standard error when it cannot be loaded.
int RunPrivateLibrary(const PrivateLibrary& library, int argc, char** argv);

}  // namespace app
