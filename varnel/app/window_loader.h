#pragma once
// The front door's way to the window: the private library that holds it,
// loaded only when the window is wanted. Standard C++ and libdl only.
#include <string>

namespace app {

// The window library's path: in the folder VARNEL_WINDOW_LIBRARY names
// relative to the program's own folder (`program`: the program's resolved
// path), else, for a program of the build tree run from a copy, the build's
// own library; "" when neither exists.
std::string WindowLibraryPath(const std::string& program);

// Loads the window library and runs its entry with the program's arguments;
// its exit status, or 2 with one line on standard error when the library
// cannot be loaded.
int RunWindow(int argc, char** argv);

}  // namespace app
