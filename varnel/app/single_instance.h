#pragma once
// One window per settings file. The first start of the window on a file (its
// canonical path) holds an flock() on a lock file for its whole life and
// answers on a local socket beside it; a later start on the same file fails
// the flock, asks that window over the socket to come to the front and ends.
// The command line never takes part: it only reads the file.
#include <QObject>
#include <functional>
#include <string>
#include <thread>

namespace app {

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(const std::string& settingsPath);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when a running window has this file; it was asked to come to the front.
  bool HandedToRunning() const { return m_handed; }
  // What a later start on the same file makes this window do.
  void SetRaiseHandler(std::function<void()> raise) { m_raise = std::move(raise); }

  // The folder of the locks and sockets: $XDG_RUNTIME_DIR when it is a real
  // folder of this user's alone (owner and mode 0700 checked with lstat), else
  // the user's own "varnel" folder in the cache folder, made 0700 and checked
  // the same way; "" when neither is usable.
  static std::string GuardFolder();
  // The lock file and socket of a settings file, without ".lock" or
  // ".socket": in GuardFolder(), named after a hash of the file's canonical
  // path; "" when there is no usable folder.
  static std::string KeyPath(const std::string& settingsPath);

 private:
  bool Listen(const std::string& socketPath);
  void Answer();  // the answering thread

  std::function<void()> m_raise;
  bool m_handed = false;
  int m_lockFd = -1;
  int m_folderFd = -1;  // keeps a long socket path reachable through /proc/self/fd
  int m_listenFd = -1;
  int m_stopPipe[2] = {-1, -1};
  std::string m_socketPath;
  unsigned long m_socketInode = 0;
  std::thread m_answerer;
};

}  // namespace app
