/*
 * Asks for a user name and password for one host and keeps both as UTF-8 strings. They are taken
 * from the edits only on OK, so until then the accessors give the initial name and an empty
 * password.
 */
#include "app/credentials_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace cr = res::credentials;

CCredentialsDlg::CCredentialsDlg(std::string host, std::string user, QWidget* owner)
    : dlg::Dialog(res::CredentialsTemplate(), owner),
      m_host(std::move(host)),
      m_user(std::move(user)) {}

CCredentialsDlg::~CCredentialsDlg() {
  std::fill(m_password.begin(), m_password.end(), '\0');
}

bool CCredentialsDlg::OnInitDialog() {
  dlg::Dialog::OnInitDialog();
  GetStatic(cr::kServer)->setText(QString::fromUtf8("서버: ") + QString::fromStdString(m_host));
  GetEdit(cr::kUser)->setText(QString::fromStdString(m_user));
  // With the name filled in, the password is what is left to type.
  if (!m_user.empty()) {
    GetEdit(cr::kPassword)->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void CCredentialsDlg::OnOK() {
  m_user = GetEdit(cr::kUser)->text().toStdString();
  QLineEdit* password = GetEdit(cr::kPassword);
  m_password = password->text().toStdString();
  // Emptied once copied, so the edit no longer holds the password when the dialog ends.
  password->clear();
  EndDialog(res::kIdOk);
}
