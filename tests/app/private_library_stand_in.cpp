// A stand-in for the program's private libraries: each entry says which it is
// and what it was given, and returns a status of its own, so that a test sees
// which library the program opened.
#include <cstdio>

#include "app/library_entries.h"

namespace {
int Say(const char* which, int argc, char** argv) {
  std::printf("stand-in %s:", which);
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::printf("\n");
  return 7;
}
}  // namespace

int varnel_command_line_main(int argc, char** argv) {
  return Say("command line", argc, argv);
}
int varnel_window_main(int argc, char** argv) {
  return Say("window", argc, argv);
}
