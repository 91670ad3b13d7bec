#pragma once
// The command line's answer when the print server asks for a password: one
// question on the controlling terminal for the whole run, as lp asks. Never
// from an option, the environment or a redirected standard input.
#include <string>

#include "printer/cups_spooler.h"

namespace app {

class TerminalPasswords : public varnel::PasswordSource {
 public:
  // `tty`: the terminal to ask on.
  explicit TerminalPasswords(std::string tty = "/dev/tty") : tty_(std::move(tty)) {}
  ~TerminalPasswords() override;
  // The first question is asked on the terminal (false without one); later
  // ones get the same answer, and none once the server refused it.
  bool Ask(const std::string& host, bool refused, std::string& user,
           std::string& password) override;

 private:
  std::string tty_;
  std::string password_;
  bool asked_ = false;
  bool have_ = false;
};

}  // namespace app
