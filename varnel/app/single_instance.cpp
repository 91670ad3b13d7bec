#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <thread>

namespace app {
namespace {

// How long a later start tries to reach the running window. The running one
// listens from the moment it holds the lock, so this only covers the instant
// between the two.
constexpr std::chrono::milliseconds kReachTimeout{5000};

bool AskToRaise(const QString& socket) {
  const auto until = std::chrono::steady_clock::now() + kReachTimeout;
  QLocalSocket peer;
  while (std::chrono::steady_clock::now() < until) {
    peer.connectToServer(socket);
    if (peer.waitForConnected(500)) {
      peer.write("raise\n");
      peer.waitForBytesWritten(500);
      peer.disconnectFromServer();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

std::string SingleInstance::KeyPath(const std::string& settingsPath) {
  // The per-user runtime folder (mode 0700, checked by Qt); nobody else can
  // place a lock or a socket there.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) return {};
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(settingsPath, ec);
  if (ec) canonical = settingsPath;
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .left(32);
  return folder.toStdString() + "/varnel-" + hash.toStdString();
}

SingleInstance::SingleInstance(const std::string& settingsPath) {
  const std::string key = KeyPath(settingsPath);
  if (key.empty()) return;  // no guard, the window opens as before
  const QString socket = QString::fromStdString(key + ".socket");
  m_lock = std::make_unique<QLockFile>(QString::fromStdString(key + ".lock"));
  m_lock->setStaleLockTime(0);  // stale only when its process is gone
  if (m_lock->tryLock(0)) {
    Listen(socket);
    return;
  }
  // Held by a running window: it comes to the front. When it cannot be
  // reached, or the lock cannot be made at all, this window opens anyway.
  if (m_lock->error() == QLockFile::LockFailedError) m_handed = AskToRaise(socket);
  m_lock.reset();
}

SingleInstance::~SingleInstance() {
  if (m_server) m_server->close();  // removes the socket before the lock goes
}

void SingleInstance::Listen(const QString& socket) {
  QLocalServer::removeServer(socket);  // left by a run that was killed; the lock is ours
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      if (m_raise) m_raise();
    }
  });
  m_server->listen(socket);
}

}  // namespace app
