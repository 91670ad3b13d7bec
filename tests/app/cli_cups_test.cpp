// The command line against a private CUPS scheduler: for a table of settings
// files it delivers exactly what the dialog's Set and Release deliver, and as
// a print server's client it reaches every queue it is told, saying which
// did not get their documents.
#include <sys/stat.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/cli_process.h"
#include "dialog/combo_box.h"
#include "printer/fake_ipp_server.h"
#include "printer/command_stream.h"
#include "printer/private_cups.h"
#include "res/resource_ids.h"
#include "app/wizard_fixture.h"

namespace {

using apptest::RunWithoutDisplay;
using apptest::VarnelProgram;
using apptest::WizardTest;
using varnel::fixture::PrivateCups;

// Binary mode keeps the bytes as stored, so line ends count in a comparison. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The record starts zeroed, so a failed stat yields time zero.
struct timespec ModificationTime(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtim;
}

// The settings files of the comparison, CRLF as the program writes them.
struct SettingsCase {
  // Goes into the failure trace, to tell which row of the table failed.
  const char* name;
  std::string ini;
};

// Puts a CR before each LF: "A=1\n" becomes "A=1\r\n". Text that already has CRLF would get a
// second CR, so the rows are written with plain LF.
std::string Crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// "가나다", "워터마크" in code page 949.
const std::string kThree = "\xb0\xa1\xb3\xaa\xb4\xd9";
const std::string kMark = "\xbf\xf6\xc5\xcd\xb8\xb6\xc5\xa9";

// The rows hold input only. What should be printed is not listed, because the dialog's own output
// for the same file serves as the expectation. The last row skips Crlf and so also covers a file
// with bare LF line ends.
std::vector<SettingsCase> SettingsCases() {
  return {
      {"worked example",
       Crlf("[LAYOUT]\nPAGECOUNT=2\nSOURCEPAPER=2\nBORDER=1\nLINE=0\nBINDCHK=1\nBINDSIZE=10\n"
            "BINDDIR=0\nWM1CHK=1\n[WM1]\nMSG=" +
            kThree +
            "\n[TAB1]\nONLYPAGECHECK=0\nLIST=1\nANGLE=45\nXRELPOS=0\nYRELPOS=0\nFONT=0\n"
            "FNTSZ=100\nFNTSHD=30\nOUTLINE=0\n")},
      {"no watermark",
       Crlf("[LAYOUT]\nPAGECOUNT=7\nSOURCEPAPER=16\nBORDER=2\nLINE=1\nBINDCHK=0\nBINDSIZE=25\n"
            "BINDDIR=1\nWM1CHK=0\nWM2CHK=1\n[WM1]\nMSG=A\n[TAB1]\nLIST=1\n[TAB2]\nLIST=0\n")},
      {"five active slots with extremes",
       Crlf("[LAYOUT]\nPAGECOUNT=5\nSOURCEPAPER=8\nBORDER=2\nLINE=1\nBINDCHK=1\nBINDSIZE=40\n"
            "BINDDIR=1\nWM1CHK=1\nWM2CHK=1\nWM3CHK=1\nWM4CHK=1\nWM5CHK=1\n"
            "[WM1]\nMSG=" +
            kMark + "\n[WM2]\nMSG=Confidential 1234\n[WM3]\nMSG=" + kThree +
            "AB\n[WM4]\nMSG=x\n"
            "[TAB1]\nONLYPAGECHECK=1\nLIST=1\nANGLE=-90\nXRELPOS=-150\nYRELPOS=150\nFONT=65\n"
            "FNTSZ=600\nFNTSHD=100\nOUTLINE=1\n"
            "[TAB2]\nLIST=2\nANGLE=90\nXRELPOS=150\nYRELPOS=-150\nFONT=1\nFNTSZ=1\nFNTSHD=0\n"
            "[TAB3]\nONLYPAGECHECK=1\nLIST=3\nANGLE=-1\nXRELPOS=0\nYRELPOS=7\nFONT=33\n"
            "FNTSZ=12\nFNTSHD=50\nOUTLINE=1\n"
            "[TAB4]\nLIST=4\nFONT=40\n"
            "[TAB5]\nLIST=2\nANGLE=30\nXRELPOS=1\nFONT=64\nFNTSZ=33\nFNTSHD=10\n")},
      {"library with gaps",
       Crlf("[LAYOUT]\nPAGECOUNT=1\nWM1CHK=1\nWM2CHK=1\nWM3CHK=1\nWM4CHK=0\n"
            "[WM1]\nMSG=first\nANGLE=10\n[WM2]\nMSG=\n[WM3]\nMSG=second\nFONT=5\n[WM4]\n"
            "[WM9]\nMSG=third\nFNTSZ=77\n"
            "[TAB1]\nLIST=2\n[TAB2]\nLIST=3\nFONT=7\nFNTSZ=20\n[TAB3]\nLIST=0\nMSG=third\n"
            "[TAB4]\nLIST=1\n")},
      {"hand-edited bad file",
       // Values outside every range, a LIST past the library, words where
       // numbers belong, lower-case names, blanks, quotes, a duplicate key.
       "[layout]\nPAGECOUNT=9\nSOURCEPAPER=-3\nBORDER=7\nLINE=2\nBINDCHK=1\nBINDSIZE=99\n"
       "BINDDIR=5\nwm1chk=1\nWM2CHK=7\nWM3CHK=1\nWM4CHK=1\nWM5CHK=1\n"
       "[WM1]\n MSG = \"quoted\\name\" \n[WM2]\nMSG=  " +
           kThree +
           "  \n"
           "[TAB1]\nLIST=1\nANGLE=500\nXRELPOS=abc\nYRELPOS=-9999\nFONT=99\nFNTSZ=40000\n"
           "FNTSHD=-20\nOUTLINE=3\nONLYPAGECHECK=5\n"
           "[TAB2]\nLIST=2\nLIST=1\nANGLE=-500\nFONT=-4\nFNTSHD=105\nONLYPAGECHECK=2\n"
           "[TAB3]\nLIST=200\nANGLE=10\n[TAB4]\nLIST=-1\n[TAB5]\nLIST=2\nXRELPOS="
           "70000\nONLYPAGECHECK=2\n"
           "ANGLE=12abc\n"},
  };
}

class CliCupsTest : public WizardTest {
 protected:
  // The base fixture comes first, as the rest builds on it. A fatal failure here keeps the test
  // body from running, so no test goes on without its scheduler.
  void SetUp() override {
    WizardTest::SetUp();
    m_useProgramSpooler = true;
    ASSERT_TRUE(m_cups.Start()) << m_cups.error();
  }

  // The jobs that reached `queue` after the first `seen`, once `count` more arrived.
  std::vector<std::string> NewJobs(const std::string& queue, std::size_t& seen, std::size_t count) {
    // The count is a total since the queue was made, hence seen + count: with 3 seen and 3 more
    // expected it waits for 6 and returns the last three.
    std::vector<std::string> all = m_cups.WaitForJobs(queue, seen + count);
    // If the wait ends with fewer jobs than were already seen, the minimum keeps the start within
    // the list and the result is empty.
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(seen, all.size())),
                                   all.end());
    // Moves past everything returned, even jobs beyond `count`, so the next settings case starts
    // with its own.
    seen = all.size();
    return fresh;
  }

  PrivateCups m_cups;
};

// Each settings file goes through the command line into one queue and through the dialog into
// another, and the two lists of jobs must match in bytes and order. Both queues live through the
// whole table, so the two seen counters carry over from case to case.
TEST_F(CliCupsTest, SetAndReleaseDeliverWhatTheDialogDeliversAndTheFileIsNeverWritten) {
  ASSERT_TRUE(m_cups.AddQueue("cli")) << m_cups.error();
  ASSERT_TRUE(m_cups.AddQueue("dialog")) << m_cups.error();
  // The dialog is given no printer and has to come up with the default, while the command line
  // names its queue.
  ASSERT_TRUE(m_cups.SetDefault("dialog")) << m_cups.error();
  std::size_t cliSeen = 0, dialogSeen = 0;
  for (const SettingsCase& c : SettingsCases()) {
    SCOPED_TRACE(c.name);
    WriteIni(c.ini);
    // Taken after WriteIni, so that only a write by the program can change it.
    const struct timespec before = ModificationTime(IniPath());

    const auto set =
        RunWithoutDisplay(VarnelProgram(), {"--set", "--printer", "cli", "--settings", IniPath()});
    EXPECT_EQ(set.status, 0) << set.err;
    const auto release = RunWithoutDisplay(
        VarnelProgram(), {"--release", "--printer", "cli", "--settings", IniPath()});
    EXPECT_EQ(release.status, 0) << release.err;
    EXPECT_EQ(set.err + release.err, "");
    // Checked before the dialog runs, so that only the command line can be to blame. The time
    // check adds to the byte check: rewriting the file with the same contents would show only
    // there.
    EXPECT_EQ(FileBytes(IniPath()), c.ini) << "the command line wrote the settings file";
    const struct timespec after = ModificationTime(IniPath());
    EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec);

    Run([](CWizardDlg& d) {
      // On a mismatch this leaves the lambda before the clicks, so nothing is sent to a wrong
      // queue.
      ASSERT_EQ(d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetWindowText(), "dialog");
      d.GetPushButton(res::wizard::kSet)->click();
      d.GetPushButton(res::wizard::kRelease)->click();
    });
    const std::vector<std::string> fromDialog = NewJobs("dialog", dialogSeen, 3);
    // Set and Release together send at least three documents. Stopping here also avoids comparing
    // against an incomplete list.
    ASSERT_GE(fromDialog.size(), 3u);  // reset, layout, ..., reset
    // The dialog's number of jobs decides how many to wait for from the command line.
    const std::vector<std::string> fromCli = NewJobs("cli", cliSeen, fromDialog.size());
    EXPECT_EQ(fromCli, fromDialog);
  }
}

// Without --server the child's scheduler is a port where nobody listens.
apptest::ProgramOptions ThroughServerOnly() {
  // A run that ignored --server would thus find no scheduler, instead of passing through one set
  // up on the machine.
  apptest::ProgramOptions o;
  o.env = {{"CUPS_SERVER", "127.0.0.1:" + std::to_string(varnel::fixture::FreePort())}};
  return o;
}

TEST_F(CliCupsTest, PrintServerQueuesEachGetTheirsAndUnknownOrStoppedOnesAreNamed) {
  for (const char* q : {"floor1", "floor2", "stopped"})
    ASSERT_TRUE(m_cups.AddQueue(q)) << m_cups.error();
  ASSERT_TRUE(m_cups.SetDefault("floor2")) << m_cups.error();
  std::string out;
  ASSERT_EQ(varnel::fixture::RunProgram({"/usr/sbin/cupsdisable", "-h", m_cups.server(), "stopped"}, &out), 0)
      << out;
  WriteIni("[LAYOUT]\r\nPAGECOUNT=1\r\nBINDCHK=1\r\nBINDSIZE=12\r\nBINDDIR=1\r\n");
  const std::vector<std::string> docs = {varnel::ResetStream(), "\x1b+7;2;0;0;0*\x1b+8;2;12*"};

  // A server that does not answer is no empty list.
  const std::string nobody = "127.0.0.1:" + std::to_string(varnel::fixture::FreePort());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--server", nobody, "--list-printers"},
        std::vector<std::string>{"--server", nobody, "--release", "--settings", IniPath()}}) {
    const auto none = RunWithoutDisplay(VarnelProgram(), args, ThroughServerOnly());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "varnel: the print server does not answer\n");
  }

  const auto list = RunWithoutDisplay(
      VarnelProgram(), {"--server", m_cups.server(), "--list-printers"}, ThroughServerOnly());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "floor1\nfloor2 *\nstopped\n");

  const auto set = RunWithoutDisplay(
      VarnelProgram(),
      {"--server", m_cups.server(), "--set", "--settings", IniPath(), "--printer", "floor1",
       "--printer", "nosuch", "--printer", "stopped", "--printer", "floor2"},
      ThroughServerOnly());
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err,
            "varnel: nosuch: not delivered: no such printer\n"
            "varnel: stopped: the documents wait in the queue (paused)\n");
  EXPECT_EQ(m_cups.WaitForJobs("floor1", 2), docs);
  EXPECT_EQ(m_cups.WaitForJobs("floor2", 2), docs);
  EXPECT_EQ(m_cups.WaitForJobs("stopped", 0, std::chrono::milliseconds(200)).size(), 0u);

  // No printer named: the server's default, unless the file remembers one it lists.
  const auto byDefault = RunWithoutDisplay(
      VarnelProgram(), {"--server", m_cups.server(), "--release", "--settings", IniPath()},
      ThroughServerOnly());
  EXPECT_EQ(byDefault.status, 0) << byDefault.err;
  EXPECT_EQ(m_cups.WaitForJobs("floor2", 3).size(), 3u);
  WriteIni("[PRINTER]\r\nNAME=floor1\r\n");
  const auto remembered = RunWithoutDisplay(
      VarnelProgram(), {"--server", m_cups.server(), "--release", "--settings", IniPath()},
      ThroughServerOnly());
  EXPECT_EQ(remembered.status, 0) << remembered.err;
  EXPECT_EQ(m_cups.WaitForJobs("floor1", 3).size(), 3u);
  EXPECT_EQ(m_cups.WaitForJobs("floor2", 3).size(), 3u);
}

// A queue whose printer fails and whose policy aborts the job: named at once
// with the reason and status 1, well before the send's deadline (10 s); the
// next printer still gets its documents.
TEST_F(CliCupsTest, AnAbortedJobIsNamedAtOnce) {
  ASSERT_TRUE(m_cups.AddAbortingQueue("broken")) << m_cups.error();
  ASSERT_TRUE(m_cups.AddQueue("fine")) << m_cups.error();
  const auto start = std::chrono::steady_clock::now();
  const auto r = RunWithoutDisplay(
      VarnelProgram(),
      {"--server", m_cups.server(), "--release", "--printer", "broken", "--printer", "fine"},
      ThroughServerOnly());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "varnel: broken: not delivered: a job was aborted or cancelled\n");
  EXPECT_EQ(m_cups.WaitForJobs("fine", 1), std::vector<std::string>{varnel::ResetStream()});
  EXPECT_EQ(m_cups.UnfinishedJobs(), 0);
}

// The command line against print servers that misbehave: each front door
// ends within its deadline (the list's, then Set's with its clean-up grace)
// plus a margin, and says the print server does not answer, status 1.
namespace deadline {

using varnel::fixture::FakeIppServer;
using Mode = FakeIppServer::Mode;

enum class Door { kList, kDryRun, kSet };

struct DoorCase {
  Mode mode;
  Door door;
};

const char* DoorName(Door door) {
  switch (door) {
    case Door::kList:
      return "ListPrinters";
    case Door::kDryRun:
      return "SetDryRun";
    case Door::kSet:
      return "Set";
  }
  return "?";
}

void PrintTo(const DoorCase& c, std::ostream* os) {
  *os << FakeIppServer::Name(c.mode) << " " << DoorName(c.door);
}

class CliServerDeadlineTest : public testing::TestWithParam<DoorCase> {};

TEST_P(CliServerDeadlineTest, EndsWithinTheDeadlineAndSaysTheServerDoesNotAnswer) {
  const DoorCase& c = GetParam();
  FakeIppServer server(c.mode);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string ini = dir.filePath("varini").toStdString();
  std::ofstream(ini, std::ios::binary) << "[LAYOUT]\r\nPAGECOUNT=2\r\n";
  std::vector<std::string> args;
  if (c.door == Door::kList) args = {"--list-printers"};
  if (c.door == Door::kDryRun) args = {"--set", "--dry-run", "--settings", ini};
  if (c.door == Door::kSet) args = {"--set", "--settings", ini};
  apptest::ProgramOptions options;
  options.env = {{"CUPS_SERVER", server.server()},
                 {"HOME", dir.path().toStdString()},
                 {"LPDEST", ""},
                 {"PRINTER", ""}};
  options.timeout = std::chrono::seconds(60);

  const auto start = std::chrono::steady_clock::now();
  const auto run = RunWithoutDisplay(VarnelProgram(), args, options);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The list lists "drip" (the default) only in kDripOnCreateJob; there the
  // dry run prints, and Set meets the drip on Create-Job.
  const bool lists = c.mode == Mode::kDripOnCreateJob;
  if (lists && c.door == Door::kList) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "drip *\n");
  } else if (lists && c.door == Door::kDryRun) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 5), "drip\n");
  } else if (lists) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnel: drip: not delivered: the print server does not answer\n");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "varnel: the print server does not answer\n");
  }
  // The list's 10 s, or for Set after a good list its own 10 s and the
  // clean-up grace; a margin for a loaded machine and the program's start.
  EXPECT_LT(took, 10.0 + 0.5 + 4.0);
}

std::vector<DoorCase> DoorCases() {
  std::vector<DoorCase> cases;
  for (Mode mode : {Mode::kDripHeaders, Mode::kFloodAttributes, Mode::kByteDrip,
                    Mode::kDripOnCreateJob, Mode::kGarbage, Mode::kAcceptAndClose})
    for (Door door : {Door::kList, Door::kDryRun, Door::kSet}) cases.push_back({mode, door});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Servers, CliServerDeadlineTest, testing::ValuesIn(DoorCases()),
                         [](const testing::TestParamInfo<DoorCase>& info) {
                           return std::string(FakeIppServer::Name(info.param.mode)) +
                                  DoorName(info.param.door);
                         });

}  // namespace deadline
}  // namespace
