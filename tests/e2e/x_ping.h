#pragma once
// Waiting until a client has handled the input sent to it so far, without a
// fixed time: the window manager's ping (_NET_WM_PING), which the client
// answers from its event loop, after the events that came before it.
#include <chrono>
#include <string>

namespace varnel::e2e {

// Pings the client of top-level `window` `rounds` times, each after the last
// answer, so that what the earlier events set off (handlers, posted events,
// painting) has run too. False with *error when an answer does not come in time.
bool PingUntilAnswered(const std::string& display, unsigned long window, int rounds,
                       std::chrono::milliseconds timeout, std::string* error);

}  // namespace varnel::e2e
