#pragma once
// What became of one Set or Release on its printer, as the spooler reports it.
// A plain value: the dialog and the command line each put it in their own
// words.
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

// Why nothing (or not everything) was taken or delivered.
enum class FailureReason {
  kNone,
  kNoPrinter,      // no printer was chosen: nothing was sent
  kNoScheduler,    // the spooler is not running or cannot be reached
  kNoAnswer,       // the server took the connection but gave no proper answer in time
  kNoSuchPrinter,  // the spooler has no queue of that name (or could not hold it)
  kNotAccepting,   // the queue refuses new jobs
  kDeadline,       // the time ran out before the spooler took every job
  kRefused,        // the spooler refused a job for another reason
  kJobStopped,     // a job was aborted or cancelled in the queue
  kAuthRequired,   // the server asks who the user is, and no password was given
  kAuthRefused,    // the server did not accept the user name and password
  kForbidden,      // the server's policy does not let this user print there
  kNoEncryption,   // an encrypted connection was asked for and could not be made
};

struct Delivery {
  enum class State {
    kCompleted,  // every job reached the device
    kWaiting,    // every job was taken, some still wait in the queue
    kFailed,     // a job was not taken, or was aborted or cancelled
  };

  State state = State::kCompleted;
  FailureReason reason = FailureReason::kNone;  // set when failed
  // When waiting, the queue's printer-state-reasons keywords ("paused",
  // "media-empty-error" ...; "none" left out); may be empty. Never the
  // spooler's own message: StateReasonsText puts them in the user's words.
  std::vector<std::string> queue_reasons;

  static Delivery Completed() { return {}; }
  static Delivery Waiting(std::vector<std::string> queue_reasons) {
    return {State::kWaiting, FailureReason::kNone, std::move(queue_reasons)};
  }
  static Delivery Failed(FailureReason reason) { return {State::kFailed, reason, {}}; }

  bool completed() const { return state == State::kCompleted; }
  bool waiting() const { return state == State::kWaiting; }
  bool failed() const { return state == State::kFailed; }
  // True only when every job reached the device.
  explicit operator bool() const { return completed(); }
  bool operator==(const Delivery&) const = default;
};

// The reason in a few English words ("the scheduler is not running"), for
// logs and the command line.
const char* ReasonName(FailureReason reason);

// "completed", "waiting: REASONS" or "failed: REASON", for logs and test output.
std::ostream& operator<<(std::ostream& os, const Delivery& delivery);

}  // namespace varnel
