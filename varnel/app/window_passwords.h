#pragma once
// The window's answer when the print server asks for a password: the
// credentials dialog, shown on the GUI thread while the send waits on its
// own thread. What was typed is kept in memory for the rest of the run (never
// on disk), so later Sets ask again only when the server refuses it; a
// refusal of what the dialog gave ends the Set, so one Set asks once.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <mutex>
#include <string>

#include "printer/cups_spooler.h"

namespace app {

class WindowPasswords : public varnel::PasswordSource {
 public:
  // Runs the dialog for `host` with `user` filled in; false for Cancel. On
  // the GUI thread. Replaced in tests.
  using AskFn =
      std::function<bool(const std::string& host, std::string& user, std::string& password)>;

  // `owner`: the window the dialog opens over.
  explicit WindowPasswords(QWidget* owner, AskFn ask = nullptr);
  ~WindowPasswords() override;

  bool Ask(const std::string& host, bool refused, std::string& user,
           std::string& password) override;

 private:
  bool AskOnGuiThread(const std::string& host, std::string& user, std::string& password);
  void Forget();

  QPointer<QWidget> m_owner;
  AskFn m_ask;
  std::mutex m_mutex;
  std::string m_user;
  std::string m_password;
  bool m_have = false;
  bool m_lastFromMemory = false;  // the last answer was the kept one, not typed
};

}  // namespace app
