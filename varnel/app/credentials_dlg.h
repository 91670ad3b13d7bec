#pragma once
// The credentials dialog (template 150): the print server asks who the user
// is. The user name starts as given (the login name), the password hidden and
// empty. Both are UTF-8, read from the edits as typed: they go to the print
// server, never through code page 949, and never to a file.
#include <string>

#include "dialog/dialog.h"

class CCredentialsDlg : public dlg::Dialog {
  Q_OBJECT
 public:
  CCredentialsDlg(std::string host, std::string user, QWidget* owner = nullptr);
  ~CCredentialsDlg() override;

  const std::string& user() const { return m_user; }
  const std::string& password() const { return m_password; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_host;
  std::string m_user;
  std::string m_password;
};
