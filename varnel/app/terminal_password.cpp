#include "app/terminal_password.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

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

// The terminal as it was while its echo is off, for a signal that ends the
// run meanwhile (Ctrl+C at the prompt): the shell gets its echo back.
int g_quietFd = -1;
termios g_loud{};
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreAndEnd(int sig) {
  if (g_quietFd >= 0) tcsetattr(g_quietFd, TCSANOW, &g_loud);
  signal(sig, SIG_DFL);
  raise(sig);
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
  g_loud = saved;
  g_quietFd = fd;
  std::array<struct sigaction, kEndingSignals.size()> before{};
  struct sigaction restore {};
  restore.sa_handler = RestoreAndEnd;
  sigemptyset(&restore.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &restore, &before[i]);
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
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &before[i], nullptr);
  g_quietFd = -1;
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
