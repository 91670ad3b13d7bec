// The window's credentials dialog under real keys and clicks, against a
// scheduler that asks for a user name and password: a wrong password and
// Cancel each end the Set with their own message, the right one delivers
// every document, later Sets of the run do not ask again, and nothing of the
// password reaches the settings file. The test drives from a thread of its
// own, since Set waits in event loops of its own on the GUI thread.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/credentials_dlg.h"
#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/test_seam.h"
#include "dialog/keyboard_desk.h"
#include "layout/layout_page.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace varnel::keyboard {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kFailed = "프린터(beta)에 설정을 보내지 못했습니다.\n";

// Runs `f` on the GUI thread and returns its result.
template <class F>
auto OnGui(F f) {
  decltype(f()) result{};
  QMetaObject::invokeMethod(
      qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
  return result;
}

// The modal window above the main dialog: a message box's text, or the
// credentials dialog (text empty), with its X window.
struct Modal {
  unsigned long window = 0;
  bool credentials = false;
  std::string text;
};

Modal WaitForModal(QWidget* main, std::chrono::seconds timeout = 30s) {
  for (const auto until = Clock::now() + timeout; Clock::now() < until;) {
    const Modal m = OnGui([main] {
      Modal found;
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == main || !w->isVisible()) return found;
      found.window = w->winId();
      if (auto* box = qobject_cast<QMessageBox*>(w)) found.text = box->text().toStdString();
      found.credentials = qobject_cast<CCredentialsDlg*>(w) != nullptr;
      return found;
    });
    if (m.window) return m;
    std::this_thread::sleep_for(20ms);
  }
  return {};
}

bool WaitUntilOnlyMain(QWidget* main) {
  for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
    if (OnGui([main] { return QApplication::activeModalWidget() == main; })) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class CredentialsKeys : public testing::Test {
 protected:
  void SetUp() override {
    if (!user_.made()) GTEST_SKIP() << user_.why_not();
    ASSERT_TRUE(dir_.isValid());
    ini_ = dir_.filePath("varnel.ini").toStdString();
    std::ofstream(ini_, std::ios::binary)
        << "[LAYOUT]\r\nPAGECOUNT=1\r\nWM1CHK=1\r\nWM2CHK=1\r\n[WM1]\r\nMSG=A\r\n"
           "[TAB1]\r\nLIST=1\r\n[TAB2]\r\nLIST=1\r\n";
    settings::OverrideSettingsFilePath(ini_);
    settings::DropProfileCache();
    app::InstallIconLoader();
    dlg::TestSeam::Enable(false);  // real dialogs and message boxes
    ASSERT_TRUE(cups_.Start(true, fixture::JobAccess::kPassword)) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue("beta")) << cups_.error();
    ASSERT_TRUE(cups_.SetDefault("beta")) << cups_.error();
  }
  void TearDown() override { settings::OverrideSettingsFilePath(""); }

  fixture::ThrowawayUser user_;
  fixture::PrivateCups cups_;
  QTemporaryDir dir_;
  std::string ini_;
};

TEST_F(CredentialsKeys, OnePasswordPerRunAndEachRefusalNamed) {
  CLayoutPage::s_nLastPagesPerSheet = 0;
  CWizardDlg dlg;  // the program's own CUPS spooler and password dialog
  dlg::Dialog::SetMainWnd(&dlg);
  const std::string login = getpwuid(getuid())->pw_name;
  std::vector<std::string> messages;
  std::string shownUser;
  bool hidden = false;
  int credentialDialogs = 0;

  std::thread driver([&] {
    const e2e::XSession& x = Desk();
    auto clickSet = [&] {
      const QPoint at = OnGui([&] {
        QWidget* set = dlg.GetDlgItem(res::wizard::kSet);
        return set->mapToGlobal(set->rect().center());
      });
      return x.Xdo({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}) ==
             0;
    };
    // Answers the credentials dialog with `keys` typed (none: Escape).
    auto answerCredentials = [&](const std::string& typed) {
      const Modal cred = WaitForModal(&dlg);
      if (!cred.credentials) return false;
      ++credentialDialogs;
      OnGui([&] {
        auto* d = qobject_cast<CCredentialsDlg*>(QApplication::activeModalWidget());
        shownUser = d->GetEdit(res::credentials::kUser)->text().toStdString();
        hidden = d->GetEdit(res::credentials::kPassword)->echoMode() == QLineEdit::Password;
        return true;
      });
      if (!x.WaitForFocus(cred.window, 10s)) return false;
      if (typed.empty()) return x.Keys({"Escape"});
      // The name field: the throwaway user instead of the login name.
      if (!x.Keys({"shift+Tab", "ctrl+a"}) || !x.TypeAscii(user_.name())) return false;
      return x.Keys({"Tab"}) && x.TypeAscii(typed) && x.Keys({"Return"});
    };
    auto readMessage = [&] {
      const Modal box = WaitForModal(&dlg);
      if (box.credentials || !box.window) return false;
      messages.push_back(box.text);
      return x.WaitForFocus(box.window, 10s) && x.Keys({"Return"}) && WaitUntilOnlyMain(&dlg);
    };
    const unsigned long main = OnGui([&] { return dlg.isVisible() ? dlg.winId() : WId(0); });
    bool ok = main && x.WaitForFocus(main, 10s);
    ok = ok && clickSet() && answerCredentials("not the password") && readMessage();
    ok = ok && clickSet() && answerCredentials("") && readMessage();
    ok = ok && clickSet() && answerCredentials(user_.password()) && readMessage();
    ok = ok && clickSet() && readMessage();  // no question: kept from the last Set
    ok = ok && x.WaitForFocus(main, 10s) && x.Keys({"alt+F4"});
    EXPECT_TRUE(ok) << "the run stopped after " << messages.size() << " messages";
    if (!ok) {
      // End whatever is open so that the test itself ends.
      OnGui([&] {
        while (QWidget* w = QApplication::activeModalWidget()) {
          if (w == &dlg) break;
          w->close();
        }
        dlg.EndDialog(res::kIdCancel);
        return true;
      });
    }
  });
  // Waits for the window to be shown before the driver looks.
  QMetaObject::invokeMethod(
      &dlg, [] {}, Qt::QueuedConnection);
  dlg.DoModal();
  driver.join();
  dlg::Dialog::SetMainWnd(nullptr);

  EXPECT_EQ(messages, (std::vector<std::string>{
                          kFailed + "인쇄 서버가 사용자 이름 또는 암호를 받아들이지 않았습니다.",
                          kFailed + "인쇄 서버가 사용자 인증을 요구합니다.",
                          "프린터 설정이 변경되었습니다.", "프린터 설정이 변경되었습니다."}));
  EXPECT_EQ(credentialDialogs, 3);
  EXPECT_EQ(shownUser, login);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(cups_.WaitForJobs("beta", 8).size(), 8u);
  std::ifstream in(ini_, std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  EXPECT_NE(file.str().find("[LAYOUT]"), std::string::npos);
  EXPECT_EQ(file.str().find(user_.password()), std::string::npos);
}

}  // namespace
}  // namespace varnel::keyboard
