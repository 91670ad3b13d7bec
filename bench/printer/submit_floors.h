#pragma once
// The ways to send a raw job that the printing benchmarks measure Set
// against: the lp command a user would pick, the bare libcups calls, and a
// lean client that does no more than the protocol needs.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One run of `lp -d QUEUE -o raw -t "Halvey Command" FILE` (fork/exec, no
// shell); true when it exited with 0.
bool RunLp(const std::string& queue, const std::string& file);

// Create job, start document, write, finish, on libcups' default connection.
bool BareSubmit(const std::string& queue, const std::string& doc);

// One connection to the scheduler; for each document a Create-Job and a
// Send-Document with the bytes (the last document of its job); then
// WaitForCompletion on the same connection (`accepted`, when given, is called
// before the wait). True when every job was accepted and all completed in time.
bool LeanSubmit(const std::string& queue, const std::vector<std::string>& docs,
                const std::function<void()>& accepted = {});

// Polls the scheduler (every millisecond, on one connection) until the queue
// has no job that is not completed; false when one is still there after
// `timeout` or the scheduler cannot be asked.
bool WaitForCompletion(const std::string& queue,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace bench
