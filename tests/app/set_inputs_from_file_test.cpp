// What Set would send for a settings file, read without any window (this test
// links no widgets). The comparison with the window's own Set is in
// cli_cups_test.cpp; these cases are the ones the window cannot show alike.
#include <gtest/gtest.h>
#include <fstream>

#include "app/set_inputs_from_file.h"
#include "printer/command_stream.h"
#include "settings/profile_store.h"
#include "support/temp_dir.h"

namespace {

class SetInputsFromFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
  std::vector<std::string> Documents(const std::string& ini) {
    std::ofstream(m_path, std::ios::binary) << ini;
    settings::DropProfileCache();
    return varnel::SetDocuments(app::SetInputsFromFile(m_path));
  }
  testsupport::TempDir m_dir{"varnel-set-file"};
  const std::string m_path = m_dir.File("varnel.ini");
};

// A name that is no code page 949 text (bytes of a UTF-8 editor) and a name
// cut by the 249-byte limit in the middle of a character go out byte for byte,
// as the file holds them.
TEST_F(SetInputsFromFileTest, NamesGoOutAsTheFileHoldsThemByteForByte) {
  const std::string utf8 = "B\xc3\xbcro";
  std::string cut(248, 'x');
  cut += "\xb0\xa1";  // "가" whose second byte lies past the limit
  const auto docs =
      Documents("[LAYOUT]\r\nWM1CHK=1\r\nWM2CHK=1\r\n[WM1]\r\nMSG=" + utf8 +
                "\r\n[WM2]\r\nMSG=" + cut + "\r\n[TAB1]\r\nLIST=1\r\n[TAB2]\r\nLIST=2\r\n");
  ASSERT_EQ(docs.size(), 4u);
  EXPECT_EQ(docs[2], "\x1b+4;1;1;20;100;0;30;0;0;0;5K" + utf8);
  EXPECT_EQ(docs[3], "\x1b+4;2;1;20;100;0;30;0;0;0;249K" + cut.substr(0, 249));
}

// A missing file is a first run: the reset and an all-zero layout, nothing else.
TEST_F(SetInputsFromFileTest, AMissingFileGivesTheFirstRunsDocuments) {
  EXPECT_EQ(varnel::SetDocuments(app::SetInputsFromFile(m_dir.File("none.ini"))),
            (std::vector<std::string>{varnel::ResetStream(), "\x1b+7;0;0;0;0*\x1b+8;0;0*"}));
}

}  // namespace
