// A stand-in for the window's library: says what it was given and returns a
// status of its own, so that a test sees which library the program opened.
#include <cstdio>

#include "app/window_main.h"

int varnel_window_main(int argc, char** argv) {
  std::printf("stand-in window:");
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::printf("\n");
  return 7;
}
