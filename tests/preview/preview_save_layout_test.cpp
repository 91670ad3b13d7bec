// SaveLayout: section LAYOUT of the settings file, from the remembered values.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "preview/preview_ctrl.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own directory under the system's temporary one and reads the settings file back
// as lines. The file is not created here, so a test starts without one unless it writes it.
class SaveLayoutTest : public ::testing::Test {
 protected:
  SaveLayoutTest() {
    dir = fs::temp_directory_path() /
          ("preview_save_layout_" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same seed and test name would otherwise reach
    // SaveLayout as existing content.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "varini").string();
  }
  ~SaveLayoutTest() override { fs::remove_all(dir); }

  // The file's lines without line ends.
  std::vector<std::string> Lines() const {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // Binary mode leaves a carriage return in the line, so it is cut here and both kinds of line
      // end compare alike.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  fs::path dir;
  std::string path;
};

TEST_F(SaveLayoutTest, TwelveKeysInOrderFromTheRememberedValues) {
  CPreviewCtrl p(path);
  int repaints = 0;
  p.SetRepaintHook([&] { ++repaints; });
  // Pages are saved as a position from 0: 8 is number 4 in 1, 2, 4, 6, 8, 9, 16, 32, hence
  // PAGECOUNT=4.
  p.SetPagesPerSheet(8, 0);
  p.SetPagesPerSheet(1, 100);  // temporary: not saved
  p.SetBinding(1, 0);
  p.SetBinding(0, 100);
  p.SetPaperSize(16);
  p.SetBorder(2);
  p.SetLineStyle(1);
  // The saved size is the margin plus 4, so 6 becomes BINDSIZE=10.
  p.SetBindingMargin(6);
  p.SetBindingEdge(1);
  p.SetWatermarkUse(1, 0);
  // Slots count from 0 here but from 1 in the keys: slot 3 becomes WM4CHK.
  p.SetWatermarkUse(1, 3);
  p.SetOrientation(1);  // not saved
  const int before = repaints;
  p.SaveLayout();
  EXPECT_EQ(repaints, before);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"[LAYOUT]", "PAGECOUNT=4", "SOURCEPAPER=16", "BORDER=2",
                                      "LINE=1", "BINDCHK=1", "BINDSIZE=10", "BINDDIR=1", "WM1CHK=1",
                                      "WM2CHK=0", "WM3CHK=0", "WM4CHK=1", "WM5CHK=0"}));
}

TEST_F(SaveLayoutTest, FreshStateAndPageCountsWithoutAPosition) {
  struct Case {
    const char* name;
    int pages;  // 0: never set
    int margin;
    const char* pageCount;
    const char* bindSize;
  };
  // 18 has no position in the sequence and is saved as 0, like a count that was never set. The sum
  // of margin and 4 is not clipped at 0, so -5 gives -1.
  const Case cases[] = {
      {"never set", 0, 0, "PAGECOUNT=0", "BINDSIZE=4"},
      {"eighteen", 18, -4, "PAGECOUNT=0", "BINDSIZE=0"},
      {"thirty-two", 32, 36, "PAGECOUNT=7", "BINDSIZE=40"},
      {"two", 2, -5, "PAGECOUNT=1", "BINDSIZE=-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPreviewCtrl p(path);
    if (c.pages != 0) p.SetPagesPerSheet(static_cast<std::int16_t>(c.pages), 0);
    p.SetBindingMargin(static_cast<std::int16_t>(c.margin));
    p.SaveLayout();  // over the previous case's file: values replaced in place
    const std::vector<std::string> lines = Lines();
    // The section line plus twelve keys; a save that appended instead of replacing would give
    // more.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], c.pageCount);
    EXPECT_EQ(lines[6], c.bindSize);
  }
}

TEST_F(SaveLayoutTest, KeepsTheRestOfTheFile) {
  {
    std::ofstream out(path, std::ios::binary);
    out << "[WM1]\nMSG=abc\n[LAYOUT]\nPAGECOUNT=7\nEXTRA=1\n[TAB1]\nLIST=1\n";
  }
  CPreviewCtrl p(path);
  p.SetPagesPerSheet(4, 0);
  p.SaveLayout();
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "[WM1]");
  EXPECT_EQ(lines[1], "MSG=abc");
  EXPECT_EQ(lines[2], "[LAYOUT]");
  EXPECT_EQ(lines[3], "PAGECOUNT=2");
  EXPECT_EQ(lines[4], "EXTRA=1");
  // The place of the added keys is left open, but the section that follows must survive.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[TAB1]"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "WM5CHK=0"), lines.end());
}

}  // namespace
