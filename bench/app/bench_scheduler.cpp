// A private scheduler for the start-up benchmark, in a process of its own so
// that the fixture's client isolation (its HOME, no CUPS_SERVER) stays out of
// the benchmark and of the children it measures. Two raw queues, "alpha" the
// default; prints the server's address on one line and runs until its
// standard input ends.
#include <unistd.h>

#include <cstdio>

#include "printer/private_cups.h"

int main() {
  varnel::fixture::PrivateCups cups;
  if (!cups.Start() || !cups.AddQueue("alpha") || !cups.AddQueue("beta") ||
      !cups.SetDefault("alpha")) {
    std::fprintf(stderr, "private scheduler: %s\n", cups.error().c_str());
    return 1;
  }
  std::printf("%s\n", cups.server().c_str());
  std::fflush(stdout);
  char buf[64];
  while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
  }
  return 0;  // the scheduler ends with `cups`
}
