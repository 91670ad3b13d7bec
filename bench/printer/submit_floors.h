#pragma once
// The two ways to send a raw job that the printing benchmarks measure Set
// against: the lp command a user would pick, and the bare libcups calls.
#include <string>

namespace bench {

// One run of `lp -d QUEUE -o raw -t "Halvey Command" FILE` (fork/exec, no
// shell); true when it exited with 0.
bool RunLp(const std::string& queue, const std::string& file);

// Create job, start document, write, finish, on libcups' default connection.
bool BareSubmit(const std::string& queue, const std::string& doc);

}  // namespace bench
