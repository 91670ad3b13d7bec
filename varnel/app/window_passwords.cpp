#include "app/window_passwords.h"

#include <QApplication>
#include <QThread>
#include <algorithm>

#include "app/credentials_dlg.h"
#include "res/resource_ids.h"

namespace app {
namespace {

bool RunCredentialsDialog(QWidget* owner, const std::string& host, std::string& user,
                          std::string& password) {
  // The send shows the wait cursor; the dialog wants the ordinary one.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  CCredentialsDlg dialog(host, user, owner);
  const bool ok = dialog.DoModal() == res::kIdOk;
  QApplication::restoreOverrideCursor();
  if (!ok) return false;
  user = dialog.user();
  password = dialog.password();
  return true;
}

}  // namespace

WindowPasswords::WindowPasswords(QWidget* owner, AskFn ask)
    : m_owner(owner), m_ask(std::move(ask)) {
  if (!m_ask) {
    m_ask = [this](const std::string& host, std::string& user, std::string& password) {
      return RunCredentialsDialog(m_owner, host, user, password);
    };
  }
}

WindowPasswords::~WindowPasswords() {
  Forget();
}

void WindowPasswords::Forget() {
  std::fill(m_password.begin(), m_password.end(), '\0');
  m_password.clear();
  m_user.clear();
  m_have = false;
}

bool WindowPasswords::Ask(const std::string& host, bool refused, std::string& user,
                          std::string& password) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (refused) {
    Forget();
    // What the dialog gave this time was refused: the Set ends, with that reason.
    if (!m_lastFromMemory) return false;
  } else if (m_have) {
    user = m_user;
    password = m_password;
    m_lastFromMemory = true;
    return true;
  }
  if (!AskOnGuiThread(host, user, password)) return false;
  m_user = user;
  m_password = password;
  m_have = true;
  m_lastFromMemory = false;
  return true;
}

bool WindowPasswords::AskOnGuiThread(const std::string& host, std::string& user,
                                     std::string& password) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (QThread::currentThread() == app->thread()) return m_ask(host, user, password);
  bool ok = false;
  // The GUI thread runs the send's event loop meanwhile: the dialog runs there.
  QMetaObject::invokeMethod(
      app, [&] { ok = m_ask(host, user, password); }, Qt::BlockingQueuedConnection);
  return ok;
}

}  // namespace app
