// Spooler faults met by the main dialog's Set against a private CUPS
// scheduler: the scheduler stopped before Set or between Set's two jobs, the
// queue disabled or rejecting jobs, the printer removed after start. Each
// time: no confirmation but the message of that fault (the failure naming the
// printer with its reason, or for a disabled queue the jobs kept in it), Set
// returns (within the send bound; the time is reported, not asserted), and
// once the queue is back the next Set gets its jobs through with the same
// bytes as before the fault.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/combo_box.h"
#include "dialog/test_seam.h"
#include "printer/fake_ipp_server.h"
#include "printer/cups_spooler.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

using namespace std::chrono_literals;
using varnel::fixture::PrivateCups;
using varnel::fixture::RunProgram;

const QString kSetDone = QString::fromUtf8("프린터 설정이 변경되었습니다.");
// The failure message with its reason line, and the message of jobs kept in the queue.
#define FAILED_BECAUSE(reason) "프린터(beta)에 설정을 보내지 못했습니다.\n" reason
constexpr const char kKeptWhilePaused[] =
    "설정이 프린터(beta)의 대기열에 남아 있습니다. 프린터가 준비되면 전달됩니다.\n"
    "대기열 상태: 일시 중지됨";

// The program's own CUPS spooler with a hook after each job it sent.
class HookedSpooler : public varnel::CupsSpooler {
 public:
  varnel::Submission SubmitRawJob(const std::string& printer, const char* bytes, std::size_t count,
                                  varnel::Deadline deadline) override {
    const varnel::Submission sent = CupsSpooler::SubmitRawJob(printer, bytes, count, deadline);
    if (afterJob) {
      auto hook = std::move(afterJob);
      afterJob = nullptr;
      hook();
    }
    return sent;
  }
  std::function<void()> afterJob;  // runs once, after the next job
};

bool CanConnect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

class CupsFaultTest;

struct Case {
  const char* name;
  const char* message;                          // what the faulty Set says (UTF-8)
  std::function<void(CupsFaultTest&)> fault;    // just before the failing Set
  std::function<void(CupsFaultTest&)> restore;  // before the Set that must work again
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CupsFaultTest : public testing::TestWithParam<Case> {
 public:
  // Stops the scheduler (its state, queues and port stay for a restart).
  void StopScheduler() {
    if (m_restarted > 0) {
      kill(m_restarted, SIGTERM);
      kill(m_restarted, SIGCONT);  // a stopped scheduler takes SIGTERM only once running
      for (auto until = std::chrono::steady_clock::now() + 10s;
           waitpid(m_restarted, nullptr, WNOHANG) == 0;) {
        if (std::chrono::steady_clock::now() > until) {
          kill(m_restarted, SIGKILL);
          waitpid(m_restarted, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(20ms);
      }
      m_restarted = -1;
    } else {
      m_cups.Stop();
    }
  }
  // The same scheduler again: its configuration, queues and port.
  void RestartScheduler() {
    const std::string dir = m_cups.dir();
    const pid_t parent = getpid();
    m_restarted = fork();
    if (m_restarted == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, even at its time-out
      if (getppid() != parent) _exit(127);
      const int log = open((dir + "/log/cupsd-restart.out").c_str(), O_WRONLY | O_CREAT, 0644);
      dup2(log, 1);
      dup2(log, 2);
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (dir + "/etc/cupsd.conf").c_str(), "-s",
            (dir + "/etc/cups-files.conf").c_str(), nullptr);
      _exit(127);
    }
    const int port = std::stoi(m_cups.server().substr(m_cups.server().rfind(':') + 1));
    for (auto until = std::chrono::steady_clock::now() + 30s; !CanConnect(port);) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "cupsd did not come back";
      std::this_thread::sleep_for(20ms);
    }
    // Until it answers requests about the queue, not only connections.
    for (auto until = std::chrono::steady_clock::now() + 30s;
         Admin({"lpstat", "-p", "beta"}) != 0;) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "cupsd does not know beta again";
      std::this_thread::sleep_for(50ms);
    }
  }
  // An administration command against the private scheduler.
  int Admin(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin() + 1, {"-h", m_cups.server()});
    std::string ignored;
    return RunProgram(args, out ? out : &ignored);
  }
  std::string DeviceUri(const std::string& queue) {
    std::string out;
    Admin({"lpstat", "-v", queue}, &out);
    const std::size_t at = out.find("socket://");
    return at == std::string::npos ? "" : out.substr(at, out.find_first_of("\r\n", at) - at);
  }

  std::shared_ptr<HookedSpooler> m_spooler = std::make_shared<HookedSpooler>();
  std::string m_uri;       // beta's device, for putting it back
  pid_t m_restarted = -1;  // the scheduler once restarted by this test

 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const std::string ini = m_dir.filePath("varini").toStdString();
    std::ofstream(ini, std::ios::binary)
        << "[LAYOUT]\r\nPAGECOUNT=2\r\nBORDER=1\r\nBINDCHK=1\r\nBINDSIZE=12\r\n";
    settings::OverrideSettingsFilePath(ini);
    settings::DropProfileCache();
    app::InstallIconLoader();
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    ASSERT_TRUE(m_cups.Start()) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("alpha")) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("beta")) << m_cups.error();
    ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
    m_uri = DeviceUri("beta");
    ASSERT_FALSE(m_uri.empty());
  }
  void TearDown() override {
    if (m_restarted > 0) kill(m_restarted, SIGCONT);
    if (m_restarted > 0) StopScheduler();
    dlg::TestSeam::Reset();
    settings::OverrideSettingsFilePath("");
    settings::DropProfileCache();
  }

  PrivateCups m_cups;

 private:
  QTemporaryDir m_dir;
};

const Case kCases[] = {
    {"SchedulerStoppedBeforeSet", FAILED_BECAUSE("인쇄 스풀러가 실행되고 있지 않습니다."),
     [](CupsFaultTest& t) { t.StopScheduler(); }, [](CupsFaultTest& t) { t.RestartScheduler(); }},
    {"SchedulerStoppedBetweenTheTwoJobs", FAILED_BECAUSE("인쇄 스풀러가 실행되고 있지 않습니다."),
     [](CupsFaultTest& t) { t.m_spooler->afterJob = [&t] { t.StopScheduler(); }; },
     [](CupsFaultTest& t) { t.RestartScheduler(); }},
    // A scheduler that takes connections and never answers: Set ends by the
    // send bound instead of hanging, and says the server does not answer.
    {"SchedulerFrozen", FAILED_BECAUSE("인쇄 서버가 응답하지 않습니다."),
     [](CupsFaultTest& t) {
       t.StopScheduler();
       t.RestartScheduler();
       ASSERT_EQ(kill(t.m_restarted, SIGSTOP), 0);
     },
     [](CupsFaultTest& t) { ASSERT_EQ(kill(t.m_restarted, SIGCONT), 0); }},
    {"QueueDisabled", kKeptWhilePaused,
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"/usr/sbin/cupsdisable", "beta"}), 0);
     },
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"/usr/sbin/cupsenable", "beta"}), 0);
     }},
    {"QueueRejectingJobs", FAILED_BECAUSE("프린터 대기열이 작업을 받지 않습니다."),
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"/usr/sbin/cupsreject", "beta"}), 0);
     },
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"/usr/sbin/cupsaccept", "beta"}), 0);
     }},
    {"PrinterRemovedAfterStart", FAILED_BECAUSE("프린터를 찾을 수 없습니다."),
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"lpadmin", "-x", "beta"}), 0);
     },
     [](CupsFaultTest& t) {
       ASSERT_EQ(t.Admin({"lpadmin", "-p", "beta", "-E", "-v", t.m_uri}), 0);
     }},
};

TEST_P(CupsFaultTest, ErrorWithoutConfirmationThenSetWorksAgain) {
  const Case& c = GetParam();
  std::vector<std::string> before;
  std::size_t jobsBefore = 0;
  std::chrono::milliseconds faultyTook{0};
  {
    CLayoutPage::s_nLastPagesPerSheet = 0;
    CWizardDlg dlg(m_spooler);
    dlg::Dialog::SetMainWnd(&dlg);
    dlg::TestSeam::QueueModal([&](dlg::Dialog& base) {
      auto& d = static_cast<CWizardDlg&>(base);
      ASSERT_TRUE(d.m_printerList.WaitListed(varnel::Clock::now() + 20s));
      ASSERT_EQ(d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetWindowText(), "beta");
      QPushButton* set = d.GetPushButton(res::wizard::kSet);
      set->click();  // sound: the bytes every later good Set must repeat
      before = m_cups.WaitForJobs("beta", 2);
      ASSERT_EQ(before.size(), 2u);

      c.fault(*this);
      if (HasFatalFailure()) return;
      const auto start = std::chrono::steady_clock::now();
      set->click();
      faultyTook = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);

      c.restore(*this);
      if (HasFatalFailure()) return;
      jobsBefore = m_cups.WaitForJobs("beta", 2, 2s).size();
      set->click();
      d.GetPushButton(res::wizard::kExit)->click();
    });
    dlg.DoModal();
    dlg::Dialog::SetMainWnd(nullptr);
  }
  ASSERT_FALSE(HasFatalFailure());
  std::cout << c.name << ": the failed Set took " << faultyTook.count() << " ms\n";
  RecordProperty("failed_set_ms", static_cast<int>(faultyTook.count()));

  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, kSetDone);
  EXPECT_EQ(shown[1].text.toStdString(), c.message) << "the fault was not reported";
  EXPECT_EQ(shown[2].text, kSetDone) << "Set did not work again once the queue was back";

  // What the queue held back may print after it comes back; the last two
  // jobs are the working Set's, with the same bytes as the first one's.
  const std::vector<std::string> jobs = m_cups.WaitForJobs("beta", jobsBefore + 2);
  ASSERT_GE(jobs.size(), jobsBefore + 2);
  EXPECT_EQ(std::vector<std::string>(jobs.end() - 2, jobs.end()), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, CupsFaultTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The window against print servers that misbehave: it is up while the list
// is still being read, and Set ends within its own deadline (which also
// covers the wait for the list) plus the clean-up grace and a margin, saying
// that the print server does not answer.
namespace deadline {

using varnel::fixture::FakeIppServer;
using Mode = FakeIppServer::Mode;

using ServerCase = varnel::fixture::ServerMisbehaviour;

class WindowServerDeadlineTest : public testing::TestWithParam<ServerCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const std::string ini = m_dir.filePath("varini").toStdString();
    std::ofstream(ini, std::ios::binary) << "[LAYOUT]\r\nPAGECOUNT=2\r\n";
    settings::OverrideSettingsFilePath(ini);
    settings::DropProfileCache();
    app::InstallIconLoader();
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    varnel::fixture::UseCupsServer(m_server.server(), m_dir.path().toStdString());
  }
  void TearDown() override {
    dlg::TestSeam::Reset();
    settings::OverrideSettingsFilePath("");
    settings::DropProfileCache();
    varnel::ForgetCupsServer();
  }

  QTemporaryDir m_dir;
  FakeIppServer m_server{GetParam().mode};
};

TEST_P(WindowServerDeadlineTest, TheWindowIsUpAtOnceAndSetSaysTheServerDoesNotAnswer) {
  const ServerCase& c = GetParam();
  const bool lists = c.mode == Mode::kDripOnCreateJob;
  std::chrono::milliseconds setTook{0};
  std::string comboAfterSet;
  {
    CLayoutPage::s_nLastPagesPerSheet = 0;
    CWizardDlg dlg;  // the program's own spooler, on the fake server
    dlg::Dialog::SetMainWnd(&dlg);
    dlg::TestSeam::QueueModal([&](dlg::Dialog& base) {
      auto& d = static_cast<CWizardDlg&>(base);
      EXPECT_TRUE(d.isVisible());
      if (c.slow) {
        EXPECT_FALSE(d.m_printerList.listed()) << "the window waited for the list";
      }
      const auto start = std::chrono::steady_clock::now();
      d.GetPushButton(res::wizard::kSet)->click();
      setTook = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      comboAfterSet = d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetWindowText();
      d.GetPushButton(res::wizard::kExit)->click();
    });
    dlg.DoModal();
    dlg::Dialog::SetMainWnd(nullptr);
  }
  const std::string printer = lists ? "drip" : "test";  // else the template's item
  EXPECT_EQ(comboAfterSet, printer);
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.toStdString(),
            "프린터(" + printer + ")에 설정을 보내지 못했습니다.\n인쇄 서버가 응답하지 않습니다.");
  EXPECT_LT(setTook.count(), 10000 + 500 + 3000);
}

INSTANTIATE_TEST_SUITE_P(Servers, WindowServerDeadlineTest, testing::ValuesIn(varnel::fixture::kServerMisbehaviours),
                         [](const testing::TestParamInfo<ServerCase>& info) {
                           return std::string(FakeIppServer::Name(info.param.mode));
                         });

}  // namespace deadline
}  // namespace
