// The window against a scheduler that asks for a user name and password
// before it takes a job: its own dialog asks once, what was typed serves the
// rest of the run from memory only, and each refusal gets its own message.
#include <pwd.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialog/test_seam.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"
#include "app/wizard_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace cr = res::credentials;
using apptest::WizardTest;
using varnel::fixture::JobAccess;

const std::string kConfirmed = "프린터 설정이 변경되었습니다.";
const std::string kFailed = "프린터(beta)에 설정을 보내지 못했습니다.\n";

// Every file under `dir` that holds `secret`.
std::vector<std::string> FilesHolding(const fs::path& dir, const std::string& secret) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (all.str().find(secret) != std::string::npos) found.push_back(e.path().string());
  }
  return found;
}

class CupsWizardAuthTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    if (!m_user.made()) GTEST_SKIP() << m_user.why_not();
    m_useProgramSpooler = true;
    ASSERT_TRUE(m_cups.Start(true, JobAccess::kPassword)) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("beta")) << m_cups.error();
    ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
    WriteIni(
        "[LAYOUT]\r\nPAGECOUNT=1\r\nWM1CHK=1\r\nWM2CHK=1\r\n[WM1]\r\nMSG=A\r\n"
        "[TAB1]\r\nLIST=1\r\n[TAB2]\r\nLIST=1\r\n");
  }

 public:
  // The next credentials dialog gets `password` for the throwaway user and
  // OK; it records what the dialog showed first.
  void AnswerCredentials(const std::string& password) {
    dlg::TestSeam::QueueModal([this, password](dlg::Dialog& d) {
      m_shownUser = d.GetEdit(cr::kUser)->text().toStdString();
      m_hidden = d.GetEdit(cr::kPassword)->echoMode() == QLineEdit::Password;
      d.GetEdit(cr::kUser)->setText(QString::fromStdString(m_user.name()));
      d.GetEdit(cr::kPassword)->setText(QString::fromStdString(password));
      d.GetPushButton(cr::kOk)->click();
    });
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : dlg::TestSeam::Messages()) texts.push_back(m.text.toStdString());
    return texts;
  }
  int CredentialDialogs() const {
    int n = 0;
    for (const auto& d : dlg::TestSeam::Dialogs()) n += d.templateId == res::kCredentialsDialog;
    return n;
  }

  varnel::fixture::ThrowawayUser m_user;
  varnel::fixture::PrivateCups m_cups;
  std::string m_shownUser;
  bool m_hidden = false;
};

// One dialog for two Sets of four documents each: the name starts as the
// login name and the password hidden; every document arrives; neither the
// password nor the user name reaches the settings file or any other file of
// the run.
TEST_F(CupsWizardAuthTest, OneDialogServesEverySetOfTheRunAndNothingReachesAFile) {
  Run([&](CWizardDlg& d) {
    AnswerCredentials(m_user.password());
    d.GetPushButton(res::wizard::kSet)->click();
    d.GetPushButton(res::wizard::kSet)->click();
  });
  EXPECT_EQ(Texts(), (std::vector<std::string>{kConfirmed, kConfirmed}));
  EXPECT_EQ(CredentialDialogs(), 1);
  EXPECT_EQ(m_shownUser, getpwuid(getuid())->pw_name);
  EXPECT_TRUE(m_hidden);
  EXPECT_EQ(m_cups.WaitForJobs("beta", 8).size(), 8u);
  ASSERT_TRUE(fs::exists(IniPath()));
  EXPECT_EQ(ReadIni().find(m_user.password()), std::string::npos);
  EXPECT_EQ(ReadIni().find(m_user.name()), std::string::npos);
  EXPECT_EQ(FilesHolding(fs::path(IniPath()).parent_path(), m_user.password()),
            std::vector<std::string>{});
  EXPECT_EQ(FilesHolding(getenv("HOME"), m_user.password()), std::vector<std::string>{});
}

// A wrong password and Cancel: one dialog each, the refusal's own message,
// nothing left in the queue; the next Set asks again and then delivers.
TEST_F(CupsWizardAuthTest, WrongPasswordAndCancelNameTheRefusalAndTheNextSetAsksAgain) {
  struct Case {
    const char* what;
    std::function<void(CupsWizardAuthTest&)> answer;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"wrong password", [](CupsWizardAuthTest& t) { t.AnswerCredentials("not it"); },
       kFailed + "인쇄 서버가 사용자 이름 또는 암호를 받아들이지 않았습니다."},
      {"cancel", [](CupsWizardAuthTest&) { dlg::TestSeam::QueueModalResult(res::kIdCancel); },
       kFailed + "인쇄 서버가 사용자 인증을 요구합니다."},
  };
  for (const Case& c : cases) {
    dlg::TestSeam::Reset();
    Run([&](CWizardDlg& d) {
      c.answer(*this);
      d.GetPushButton(res::wizard::kSet)->click();
      EXPECT_EQ(m_cups.UnfinishedJobs(), 0) << c.what;
      AnswerCredentials(m_user.password());
      d.GetPushButton(res::wizard::kSet)->click();
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{c.message, kConfirmed})) << c.what;
    EXPECT_EQ(CredentialDialogs(), 2) << c.what;
  }
  EXPECT_EQ(m_cups.WaitForJobs("beta", 8).size(), 8u);
}

}  // namespace
