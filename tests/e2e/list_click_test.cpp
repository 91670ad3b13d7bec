// One click on a row of a watermark list, as a person makes it on a real
// display, must be handled with the row clicked: the built program on Xvfb
// with openbox, driven by xdotool, and its settings file read after it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPoint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/checks.h"
#include "dialog/dialog.h"
#include "dialog/face_substitutions.h"
#include "dialog/list_box.h"
#include "printer/private_cups.h"
#include "e2e/program_windows.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "e2e/template_points.h"
#include "e2e/x_session.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A library of three entries; tab 1 shows the first.
constexpr char kSettings[] =
    "[WM1]\r\nMSG=Alpha\r\nANGLE=10\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=60\r\n"
    "FNTSHD=60\r\nOUTLINE=0\r\n"
    "[WM2]\r\nMSG=Bravo\r\nANGLE=20\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=60\r\n"
    "FNTSHD=60\r\nOUTLINE=0\r\n"
    "[WM3]\r\nMSG=Charlie\r\nANGLE=30\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=60\r\n"
    "FNTSHD=60\r\nOUTLINE=0\r\n"
    "[TAB1]\r\nONLYPAGECHECK=0\r\nLIST=1\r\nMSG=Alpha\r\nANGLE=10\r\nXRELPOS=0\r\nYRELPOS=0\r\n"
    "FONT=0\r\nFNTSZ=60\r\nFNTSHD=60\r\nOUTLINE=0\r\n";

// Where a person clicks row `row` of list `id` of template `t`: the first
// row's spot, moved down by the rows above it, each as high as the dialog
// layer makes a row of that list in the template's font.
QPoint ListRowPoint(const dlg::DialogTemplate& t, int id, int row, QPoint first) {
  dlg::InstallFaceSubstitutions();
  dlg::Dialog probe(t);
  probe.Create(nullptr);
  dlg::ListBox* list = probe.GetListBox(id);
  list->AddString("row");
  const int height = list->sizeHintForRow(0);
  probe.DestroyWindow();
  return first + QPoint(0, row * height);
}

class ListClick : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/varnel-list-click-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    for (const char* sub : {"app", "home", "x"}) fs::create_directories(scratch_ + "/" + sub);
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();
    ASSERT_TRUE(cups_.Start()) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue("e2e_raw")) << cups_.error();
    ASSERT_TRUE(cups_.SetDefault("e2e_raw")) << cups_.error();
    program_ = scratch_ + "/app/varnel";
    fs::copy_file(VARNEL_PROGRAM, program_);
    settings_ = scratch_ + "/app/varini";
    std::ofstream(settings_, std::ios::binary) << kSettings;
  }

  void TearDown() override {
    if (varnel_.Running()) varnel_.Stop();
    const std::string artifacts = std::string(VARNEL_BINARY_DIR) + "/e2e-artifacts/" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ec;
    fs::create_directories(artifacts, ec);
    for (const char* f : {"app/varini", "varnel.log"})
      if (fs::exists(scratch_ + "/" + f))
        fs::copy_file(scratch_ + "/" + f, artifacts + "/" + fs::path(f).filename().string(),
                      fs::copy_options::overwrite_existing, ec);
    fs::remove_all(scratch_, ec);
  }

  void StartProgram() {
    const EnvChanges env = ProgramEnv(x_, scratch_ + "/home", cups_.server());
    ASSERT_TRUE(varnel_.Start({program_}, env, scratch_ + "/varnel.log", scratch_ + "/app"));
    main_ = x_.WaitForWindow(varnel_.pid(), kMainTitle, 30s);
    ASSERT_NE(main_, 0u) << "no main window; its output:\n" << ReadFile(scratch_ + "/varnel.log");
    ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  }

  // Alt+F4 (again if the window manager let the first pass, as it now and
  // then does right after a window came up); exit code 0.
  void Close() {
    std::optional<int> status;
    for (int press = 0; press < 3 && !status; ++press) {
      if (press > 0 && x_.WaitForWindowGone(main_, varnel_.pid(), 0ms)) break;
      ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
      ASSERT_TRUE(x_.Keys({"alt+F4"}));
      status = varnel_.WaitExit(5s);
    }
    if (!status) status = varnel_.WaitExit(15s);
    ASSERT_TRUE(status.has_value()) << "the program still runs after Alt+F4";
    EXPECT_EQ(DescribeStatus(*status), "exit code 0")
        << "its output:\n" << ReadFile(scratch_ + "/varnel.log");
  }

  void Click(unsigned long window, QPoint at) { ASSERT_TRUE(x_.Click(window, at)); }

  XSession x_;
  fixture::PrivateCups cups_;
  ChildProcess varnel_;
  unsigned long main_ = 0;
  std::string scratch_, program_, settings_;
};

// Tab 1 shows Alpha; one click on Charlie, an angle typed: tab 1 is saved
// with Charlie and the angle.
TEST_F(ListClick, ARowClickedOnAWatermarkTabTakesTheTypedAngle) {
  DO(StartProgram());
  DO(Click(main_, TabPoint(1)));
  const QPoint charlie = ListRowPoint(res::WatermarkPageTemplate(1), res::wmpage::kList, 3,
                                      WatermarkPagePoint(1, res::wmpage::kList));
  DO(Click(main_, charlie));
  DO(Click(main_, WatermarkPagePoint(1, res::wmpage::kAngle)));
  ASSERT_TRUE(x_.Keys({"ctrl+a"}));
  ASSERT_TRUE(x_.TypeAscii("33"));
  DO(Close());

  const Ini ini = ReadIni(settings_);
  EXPECT_EQ(CompareKeys(ini, "TAB1", {{"LIST", "3"}, {"MSG", "Charlie"}, {"ANGLE", "33"}}), "");
  for (const auto& [section, name] :
       {std::pair{"WM1", "Alpha"}, std::pair{"WM2", "Bravo"}, std::pair{"WM3", "Charlie"}})
    EXPECT_EQ(CompareKeys(ini, section, {{"MSG", name}}), "");
}

// In the library dialog, Bravo then Charlie clicked once each, "2" typed at
// the end of the name: Charlie is renamed, Bravo stays.
TEST_F(ListClick, ARowClickedInTheLibraryDialogIsTheOneRenamed) {
  DO(StartProgram());
  DO(Click(main_, LayoutPagePoint(res::layout::kLibrary)));
  const unsigned long library = x_.WaitForWindow(varnel_.pid(), kLibraryTitle, 20s);
  ASSERT_NE(library, 0u) << "no library dialog";
  ASSERT_TRUE(x_.WaitForFocus(library, 10s));
  const dlg::DialogTemplate& t = res::WatermarkLibraryTemplate();
  const QPoint first = LibraryPoint(res::wmlib::kList);
  DO(Click(library, ListRowPoint(t, res::wmlib::kList, 2, first)));
  // Past the double-click interval: two single clicks, as a person makes them.
  std::this_thread::sleep_for(600ms);
  DO(Click(library, ListRowPoint(t, res::wmlib::kList, 3, first)));
  DO(Click(library, LibraryPoint(res::wmlib::kName)));
  ASSERT_TRUE(x_.Keys({"End"}));
  ASSERT_TRUE(x_.TypeAscii("2"));
  DO(Click(library, LibraryPoint(res::wmlib::kExit)));
  ASSERT_TRUE(x_.WaitForWindowGone(library, varnel_.pid(), 20s)) << "the library dialog stays";
  DO(Close());

  const Ini ini = ReadIni(settings_);
  for (const auto& [section, name] :
       {std::pair{"WM1", "Alpha"}, std::pair{"WM2", "Bravo"}, std::pair{"WM3", "Charlie2"}})
    EXPECT_EQ(CompareKeys(ini, section, {{"MSG", name}}), "");
}

}  // namespace
}  // namespace varnel::e2e
