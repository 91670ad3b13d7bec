#pragma once
// Runs the installed-style program `varnel` of this build as a child, with no
// display of any kind, and collects what it printed on each stream.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

struct ProgramResult {
  int status = -1;  // exit status; 128 + N after signal N; -1 when it did not run
  std::string out;
  std::string err;
};

struct ProgramOptions {
  // Run as uid/gid 65534 (only when this process is root).
  bool unprivileged = false;
  // Killed (and reported as 128 + 9) when it has not ended by then.
  std::chrono::milliseconds timeout = std::chrono::seconds(60);
  // Without a controlling terminal, as from a desktop launcher or cron, even
  // when the test runs on one.
  bool noTerminal = false;
  // Variables set for the child (an empty value removes the variable).
  std::vector<std::pair<std::string, std::string>> env;
};

// The program of this build.
std::string VarnelProgram();

// Runs `program` with `args` in an environment without DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM; waits for it, always.
ProgramResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                const ProgramOptions& options = {});

}  // namespace apptest
