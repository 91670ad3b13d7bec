#pragma once
// What the start-up and command-line benches share: starting a program with
// an environment of their own and timing it, the tmpfs runtime folder a
// desktop session has, and the figures printed from rotating rounds.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

std::int64_t NowNs();  // CLOCK_MONOTONIC, as the first-frame library reports it

// The environment of this process without the variables named in `drop`,
// followed by `add` ("NAME=value" each).
std::vector<std::string> Environment(const std::vector<std::string>& drop,
                                     const std::vector<std::string>& add);

struct Run {
  bool exited0 = false;
  std::int64_t startNs = 0;  // just before fork
  std::int64_t endNs = 0;    // after the wait
  long maxrssKb = 0;         // the child's ru_maxrss
  std::string report;        // what the child wrote to `reportFd` (see Start)
};

// Forks and execs argv[0] (a path) with `env`; the child's standard output
// and error go to `logFile`. When `reportFd` is true the child gets the write
// end of a pipe, named by FIRST_FRAME_FD, and the parent collects what comes
// through it. Waits for the child's end; a child still running after five
// minutes is ended by SIGALRM (not exited0).
Run RunProgram(const std::vector<std::string>& argv, std::vector<std::string> env,
               const std::string& logFile, bool reportFd = false);

// A fresh 0700 folder for XDG_RUNTIME_DIR on a tmpfs, as a desktop session
// has it (the user's /run/user/UID, else /dev/shm); on disk under /tmp, with a
// warning on standard error, when no tmpfs can be used. `where` says which.
std::string MakeRuntimeDir(std::string* where);

// One round of rotating rounds: each of `count` kinds once, starting at kind
// `round % count` and going round, so that over the rounds the machine's load
// weighs on every kind alike and the samples of one round compare with each
// other. `once(i)` runs kind i and gives the seconds it took, or nothing when
// it failed; the round stops there and names that kind in `failed`.
struct Round {
  double seconds = 0;
  std::optional<std::size_t> failed;
};
Round RunRound(std::size_t round, std::size_t count,
               const std::function<std::optional<double>(std::size_t kind)>& once);

// Median and spread of samples.
struct Spread {
  double median = 0, min = 0, max = 0, q1 = 0, q3 = 0;
};
Spread SpreadOf(std::vector<double> v);

// "12.3 (11.9-13.0)": the median and the min-max of rounds.
std::string Figure(const Spread& s, int decimals = 1);

// The contents of a (small) file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The instruction total of a callgrind output file (its "totals:" or
// "summary:" line); -1 when it has neither.
long long CallgrindTotal(const std::string& file);

}  // namespace bench
