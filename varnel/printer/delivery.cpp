/*
 * Puts a delivery's outcome into short English text. The stream operator picks the wording by
 * state and turns to ReasonName only for a failed delivery, so a reason left in a completed or
 * waiting one is not printed.
 */
#include "printer/delivery.h"

#include <ostream>

namespace varnel {

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* ReasonName(FailureReason reason) {
  switch (reason) {
    case FailureReason::kNone:
      return "none";
    case FailureReason::kNoPrinter:
      return "no printer chosen";
    case FailureReason::kNoScheduler:
      return "the scheduler is not running";
    case FailureReason::kNoAnswer:
      return "the print server does not answer";
    case FailureReason::kNoSuchPrinter:
      return "no such printer";
    case FailureReason::kNotAccepting:
      return "the queue does not accept jobs";
    case FailureReason::kDeadline:
      return "the time ran out before every job was taken";
    case FailureReason::kRefused:
      return "the scheduler refused a job";
    case FailureReason::kJobStopped:
      return "a job was aborted or cancelled";
    case FailureReason::kAuthRequired:
      return "the print server asks for authentication";
    case FailureReason::kAuthRefused:
      return "the print server did not accept the user name or password";
    case FailureReason::kForbidden:
      return "the print server's policy does not allow this user to print there";
    case FailureReason::kNoEncryption:
      return "no encrypted connection to the print server could be made";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "unknown";
}

std::ostream& operator<<(std::ostream& os, const Delivery& delivery) {
  switch (delivery.state) {
    case Delivery::State::kCompleted:
      return os << "completed";
    case Delivery::State::kWaiting:
      os << "waiting:";
      // Each keyword brings its own leading space: "paused" and "media-empty-error" give "waiting:
      // paused media-empty-error", and an empty list gives just "waiting:".
      for (const std::string& reason : delivery.queue_reasons) os << " " << reason;
      return os;
    case Delivery::State::kFailed:
      return os << "failed: " << ReasonName(delivery.reason);
  }
  return os;
}

}  // namespace varnel
