// varnel driven with the keyboard only, as a new user tries it: the built
// program on its own X display with a window manager, printing to a private
// CUPS scheduler; what it sends and saves is read from the outside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "checks.h"
#include "private_cups.h"
#include "program_windows.h"
#include "template_points.h"
#include "x_session.h"

namespace varnel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kQueue[] = "keys_raw";

// The height in page 1's list 1039 of the row drawn as selected (the
// first pixel, from the top of the first row, in the selection's blue), or
// -1 when no row is; read from a picture of the main window.
int SelectedRowY(const std::string& png) {
  const QImage shot(QString::fromStdString(png));
  const QPoint firstRow = WatermarkPagePoint(1, 1039);
  const int x = firstRow.x() + 40;  // right of the short names
  for (int y = firstRow.y() - 6; y < firstRow.y() + 80 && y < shot.height(); ++y) {
    const QColor c = shot.pixelColor(x, y);
    if (c.blue() > 120 && c.blue() > c.red() + 60) return y - firstRow.y();
  }
  return -1;
}

class KeyboardOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/varnel-keys-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    for (const char* sub : {"app", "home", "x"}) fs::create_directories(scratch_ + "/" + sub);
    ASSERT_TRUE(x_.Start(scratch_ + "/x")) << x_.error();
    ASSERT_TRUE(cups_.Start()) << cups_.error();
    ASSERT_TRUE(cups_.AddQueue(kQueue)) << cups_.error();
    ASSERT_TRUE(cups_.SetDefault(kQueue)) << cups_.error();
    program_ = scratch_ + "/app/varnel";
    fs::copy_file(VARNEL_PROGRAM, program_, fs::copy_options::overwrite_existing);
    settings_ = scratch_ + "/app/varini";
  }

  void TearDown() override {
    if (varnel_.Running()) varnel_.Stop();
    if (HasFailure()) std::fprintf(stderr, "varnel's output:\n%s\n", ReadFile(log_).c_str());
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  void StartProgram() {
    const EnvChanges env = ProgramEnv(x_, scratch_ + "/home", cups_.server());
    log_ = scratch_ + "/varnel.log";
    ASSERT_TRUE(varnel_.Start({program_}, env, log_, scratch_ + "/app"));
    main_ = x_.WaitForWindow(varnel_.pid(), kMainTitle, 30s);
    ASSERT_NE(main_, 0u) << "no main window";
    ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  }

  void Keys(const std::vector<std::string>& keys) {
    ASSERT_TRUE(x_.Keys(keys));
    ASSERT_TRUE(x_.WaitUntilHandled(main_)) << "the program did not handle the keys";
  }

  // Waits for a message box of the program, then presses Enter in it.
  void AnswerWithEnter() {
    const unsigned long box = x_.WaitForWindow(varnel_.pid(), kMessageBoxTitle, 20s);
    ASSERT_NE(box, 0u) << "no message box";
    ASSERT_TRUE(x_.WaitForFocus(box, 10s));
    ASSERT_NO_FATAL_FAILURE(Keys({"Return"}));
    ASSERT_TRUE(x_.WaitForWindowGone(box, varnel_.pid(), 10s));
    ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  }

  XSession x_;
  fixture::PrivateCups cups_;
  ChildProcess varnel_;
  unsigned long main_ = 0;
  std::string scratch_, program_, settings_, log_;
};

// A lone "-" in page 1's x field, then another entry chosen in the list: the
// read-back is refused before it reaches the list, so page 1 keeps its entry,
// and the list, Set and the file all say AAA.
TEST_F(KeyboardOnly, RefusedReadBackOnPage1KeepsTheShownEntry) {
  std::ofstream(settings_, std::ios::binary)
      << "[LAYOUT]\r\nWM1CHK=1\r\n[WM1]\r\nMSG=AAA\r\n[WM2]\r\nMSG=BBB\r\n[WM3]\r\nMSG=CCC\r\n"
         "[TAB1]\r\nLIST=1\r\nXRELPOS=20\r\n";
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // The focus starts on the tab row: Right shows Watermark1, Tab enters its
  // list, and four more reach the x field (slider, angle, position radios).
  ASSERT_NO_FATAL_FAILURE(Keys({"Right", "Tab"}));
  const std::string before = scratch_ + "/before.png";
  ASSERT_TRUE(x_.Screenshot(main_, before));
  const int shownRow = SelectedRowY(before);
  ASSERT_GT(shownRow, 0) << "AAA, the second row, is shown selected";
  ASSERT_NO_FATAL_FAILURE(Keys({"Tab", "Tab", "Tab", "Tab"}));
  ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+a", "minus"}));
  ASSERT_NO_FATAL_FAILURE(Keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Down"}));
  ASSERT_NO_FATAL_FAILURE(AnswerWithEnter());  // "Please enter an integer."
  ASSERT_TRUE(x_.WaitUntilHandled(main_));
  const std::string after = scratch_ + "/after.png";
  ASSERT_TRUE(x_.Screenshot(main_, after));
  EXPECT_EQ(SelectedRowY(after), shownRow) << "the list shows another row than AAA";

  // Set, reached with the mouse, sends what the page holds.
  ASSERT_TRUE(x_.Click(main_, MainPoint(1022)));
  ASSERT_NO_FATAL_FAILURE(AnswerWithEnter());
  const std::vector<std::string> jobs = cups_.WaitForJobs(kQueue, 3, 30s);
  ASSERT_EQ(jobs.size(), 3u);
  const std::string& watermark = jobs[2];
  EXPECT_EQ(watermark.rfind("\x1b+4;1;", 0), 0u) << Escaped(watermark);
  EXPECT_TRUE(watermark.size() >= 5 && watermark.substr(watermark.size() - 5) == "3KAAA")
      << Escaped(watermark);

  ASSERT_TRUE(x_.WaitForFocus(main_, 10s));
  ASSERT_TRUE(x_.Keys({"alt+F4"}));
  const std::optional<int> status = varnel_.WaitExit(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(DescribeStatus(*status), "exit code 0");
  const Ini ini = ReadIni(settings_);
  EXPECT_EQ(CompareKeys(ini, "TAB1", {{"LIST", "1"}, {"MSG", "AAA"}, {"XRELPOS", "20"}}), "");
  EXPECT_EQ(CompareKeys(ini, "WM2", {{"MSG", "BBB"}}), "");
}

}  // namespace
}  // namespace varnel::e2e
