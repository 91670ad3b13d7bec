#pragma once
// The print server's questions of who the user is, for the CUPS spooler's
// connections: the user name, the password callback, encryption, and the
// reasons a refusal names. libcups keeps the callback and the user per thread,
// so they are set on the thread that sends, before each use of a connection.
#include <cups/cups.h>

#include <chrono>
#include <string>

#include "printer/cups_spooler.h"
#include "printer/cups_transport.h"

namespace varnel {

// What one connection was told and answered.
struct PasswordState {
  const CupsAccess* access = nullptr;
  std::string password;   // the last answer; libcups reads it after the callback returns
  bool answered = false;  // a password was given on this connection
  bool refused = false;   // the server asked again after an answer: it was refused
  bool gave_up = false;   // no answer came: not asked again on this connection
  // The connection whose deadline stands still while the user is asked:
  // waiting for the user is no wait for the server.
  cups::Connection* connection = nullptr;

  PasswordState() = default;
  PasswordState(const PasswordState&) = delete;
  PasswordState& operator=(const PasswordState&) = delete;
  ~PasswordState();
};

http_encryption_t EncryptionFor(const CupsAccess& access);

// The user name and the password callback for `state`'s connection, on this thread.
void ApplyAccess(const CupsAccess& access, PasswordState* state);

// The reason for a refusal about who the user is (authentication, policy,
// encryption); kNone for any other status.
// `refused`: the server refused an answer given on this connection.
FailureReason AccessReason(ipp_status_t status, bool refused);

}  // namespace varnel
