// The settings file across whole runs of the program: its start-up and its
// shutdown, as the application object runs them, leave exactly these bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <string>

#include "app/wizard_app.h"
#include "dialog/test_seam.h"
#include "layout/layout_page.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "wizard_fixture.h"

namespace {

using apptest::WizardTest;

// One run of the program through its application object; the user presses
// Exit at once.
void RunProgramAndExit(const std::shared_ptr<varnel::MemorySpooler>& spooler) {
  CLayoutPage::s_nLastPagesPerSheet = 0;  // each run stands for a new process
  dlg::TestSeam::QueueModal([](dlg::Dialog& d) { d.GetPushButton(res::wizard::kExit)->click(); });
  theApp.InitInstance(spooler);
}

std::string Tab(int k) {
  return "[TAB" + std::to_string(k) +
         "]\r\nONLYPAGECHECK=0\r\nLIST=0\r\nMSG=<None>\r\nANGLE=0\r\nXRELPOS=0\r\n"
         "YRELPOS=0\r\nFONT=0\r\nFNTSZ=0\r\nFNTSHD=0\r\nOUTLINE=0\r\n";
}

// The whole file after a first run that changed nothing: LAYOUT, then the
// pages in the order of their shutdown (2, 3, 4, 5, then 1, which writes TAB1
// after the named library entries, of which there are none), then the
// emptied library sections.
std::string FirstRunExitFile() {
  std::string f = "[LAYOUT]\r\n";
  for (const char* k : {"PAGECOUNT", "SOURCEPAPER", "BORDER", "LINE", "BINDCHK", "BINDSIZE",
                        "BINDDIR", "WM1CHK", "WM2CHK", "WM3CHK", "WM4CHK", "WM5CHK"}) {
    f += std::string(k) + "=0\r\n";
  }
  for (int k : {2, 3, 4, 5, 1}) f += "\r\n" + Tab(k);
  for (int i = 1; i <= 254; ++i) f += "\r\n[WM" + std::to_string(i) + "]\r\nMSG=\r\n";
  return f;
}

TEST_F(WizardTest, FirstRunThenExitWritesTheWholeFileOnce) {
  const auto s0 = settings::GetProfileStats();
  RunProgramAndExit(m_spooler);
  EXPECT_EQ(settings::GetProfileStats().writes - s0.writes, 1u);  // the shutdown is one write
  EXPECT_EQ(ReadIni(), FirstRunExitFile());

  // The second run reads what the first wrote and leaves it as it is.
  settings::DropProfileCache();
  const auto s1 = settings::GetProfileStats();
  RunProgramAndExit(m_spooler);
  EXPECT_EQ(settings::GetProfileStats().writes - s1.writes, 0u);
  EXPECT_EQ(ReadIni(), FirstRunExitFile());
}

// Names the user never touched keep their bytes through a run, also where
// they do not convert to text and back: bytes that are not code page 949 (a
// file saved by a UTF-8 editor) and a double-byte character cut by the
// 249-byte limit of a read.
TEST_F(WizardTest, NamesNobodyEditedKeepTheirBytes) {
  const std::string utf8 =
      "Entw\xC3\xBC"
      "rf \xF0\x9F\x98\x80";  // partly not code page 949
  std::string cut;            // 250 bytes: 125 Hangul syllables
  for (int i = 0; i < 125; ++i) cut += "\xB4\xEB";
  const std::string hangul = "\xB4\xEB\xBF\xDC\xBA\xF1";
  const std::string file = "[WM1]\r\nMSG=" + utf8 + "\r\n[WM2]\r\nMSG=" + cut +
                           "\r\n[WM3]\r\nMSG=" + hangul + "\r\n[TAB2]\r\nLIST=1\r\nMSG=" + utf8 +
                           "\r\n[TAB3]\r\nLIST=2\r\nMSG=" + cut + "\r\n";
  WriteIni(file);
  RunProgramAndExit(m_spooler);
  const std::string after = ReadIni();
  for (const std::string& kept :
       {"[WM1]\r\nMSG=" + utf8 + "\r\n", "[WM2]\r\nMSG=" + cut + "\r\n",
        "[WM3]\r\nMSG=" + hangul + "\r\n", "[TAB2]\r\nLIST=1\r\nMSG=" + utf8 + "\r\n",
        "[TAB3]\r\nLIST=2\r\nMSG=" + cut + "\r\n"}) {
    EXPECT_NE(after.find(kept), std::string::npos) << kept.substr(0, 40);
  }
  // The next run changes nothing at all.
  settings::DropProfileCache();
  const auto s0 = settings::GetProfileStats();
  RunProgramAndExit(m_spooler);
  EXPECT_EQ(settings::GetProfileStats().writes - s0.writes, 0u);
  EXPECT_EQ(ReadIni(), after);
}

// A save that fails at Exit is said, with the file's path and why, in a box
// of the program's caption; then the run ends as Exit ends it. A save that
// works says nothing.
TEST_F(WizardTest, ASaveThatFailsAtExitIsSaidThenTheRunEnds) {
  struct Row {
    const char* name;
    std::string path;    // the settings file
    const char* reason;  // the box's second line; nullptr: the save works, no box
    bool needsRoot = false;
  };
  QTemporaryDir shared;  // a folder others may write, with another user's link in it
  ASSERT_TRUE(shared.isValid());
  const std::string team = shared.path().toStdString();
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(team.c_str(), 01777), 0);
    ASSERT_EQ(symlink(IniPath().c_str(), (team + "/varnel.ini").c_str()), 0);
    ASSERT_EQ(lchown((team + "/varnel.ini").c_str(), 65534, 65534), 0);
  }
  const Row rows[] = {
      {"Saved", IniPath(), nullptr},
      {"MissingFolder", IniPath() + ".gone/varnel.ini", "폴더가 존재하지 않습니다."},
      {"AnotherUsersLinkInASharedFolder", team + "/varnel.ini",
       "다른 사용자가 만든 심볼릭 링크이므로 따라가지 않았습니다.", true},
  };
  std::string saved;
  for (const Row& r : rows) {
    if (r.needsRoot && !root) continue;
    SCOPED_TRACE(r.name);
    settings::OverrideSettingsFilePath(r.path);
    settings::DropProfileCache();
    dlg::TestSeam::Reset();
    CLayoutPage::s_nLastPagesPerSheet = 0;
    dlg::TestSeam::QueueModal([](dlg::Dialog& d) {
      d.GetPushButton(res::wizard::kSet)->click();  // a box of the program's, for its caption
      d.GetPushButton(res::wizard::kExit)->click();
    });
    theApp.InitInstance(m_spooler);  // returns once the run has ended
    const auto& shown = dlg::TestSeam::Messages();
    ASSERT_EQ(shown.size(), r.reason ? 2u : 1u);
    if (!r.reason) {
      saved = ReadIni();
      continue;
    }
    EXPECT_EQ(shown[1].text, QString::fromStdString("설정 파일(" + r.path +
                                                    ")을 저장하지 못했습니다.\n" + r.reason));
    EXPECT_EQ(shown[1].caption, shown[0].caption);
    EXPECT_EQ(dlg::TestSeam::PendingModalAnswers(), 0u);
  }
  EXPECT_FALSE(saved.empty());
  EXPECT_TRUE(ReadIni() == saved) << "the target of the refused link was written";
}

}  // namespace
