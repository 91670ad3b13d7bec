#include "app/terminal_password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace app {
namespace {

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// One line from the terminal with its echo off; false without a terminal or
// at end of input.
bool ReadHidden(const std::string& tty, const std::string& prompt, std::string& line) {
  const int fd = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios saved{};
  const bool terminal = tcgetattr(fd, &saved) == 0;
  if (!terminal) {
    close(fd);
    return false;
  }
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;
  WriteAll(fd, prompt);
  tcsetattr(fd, TCSAFLUSH, &quiet);
  bool ended = false;
  char c;
  for (ssize_t n; (n = read(fd, &c, 1)) == 1;) {
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    line += c;
  }
  tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  if (!ended) Wipe(line);
  return ended;
}

}  // namespace

TerminalPasswords::~TerminalPasswords() {
  Wipe(password_);
}

bool TerminalPasswords::Ask(const std::string& host, bool refused, std::string& user,
                            std::string& password) {
  if (refused) {
    Wipe(password_);
    have_ = false;
  }
  if (have_) {
    password = password_;
    return true;
  }
  if (asked_) return false;  // asked once: refused, or not answered
  asked_ = true;
  if (!ReadHidden(tty_, "Password for " + user + " on " + host + "? ", password_)) return false;
  have_ = true;
  password = password_;
  return true;
}

}  // namespace app
