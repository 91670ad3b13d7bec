#pragma once
// One window per settings file. The first start of the window on a file (its
// canonical path) holds a lock and listens; a later start on the same file
// asks that window to come to the front and ends. The command line never
// takes part: it only reads the file.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLockFile;

namespace app {

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(const std::string& settingsPath);
  ~SingleInstance() override;

  // True when a running window has this file; it was asked to come to the front.
  bool HandedToRunning() const { return m_handed; }
  // What a later start on the same file makes this window do.
  void SetRaiseHandler(std::function<void()> raise) { m_raise = std::move(raise); }

  // The lock file and socket of a settings file: in the user's runtime
  // folder, named after a hash of the file's canonical path; "" when there is
  // no runtime folder.
  static std::string KeyPath(const std::string& settingsPath);

 private:
  void Listen(const QString& socket);

  std::unique_ptr<QLockFile> m_lock;
  QLocalServer* m_server = nullptr;
  std::function<void()> m_raise;
  bool m_handed = false;
};

}  // namespace app
