/*
 * Checks how the launcher picks its action from the Windows platform and major version, and how it
 * carries it out. A table of rows drives DecideLaunch, which returns a command or a message;
 * Launch is then run with two recording callbacks to show that just one of them is called. The
 * last test covers the program title cut from a path.
 */
#include "launcher/launch_decision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorbit {
namespace {

using Kind = LaunchAction::Kind;

struct Row {
  std::uint32_t platformId;
  std::uint32_t majorVersion;
  LaunchAction expected;
};

const LaunchAction kSolvant{Kind::kStart, "./BIN/SOLVANT.exe"};
const LaunchAction kMeridax{Kind::kStart, "./BIN/MERIDAX.exe"};
// "지원되지 않는 OS 입니다." in code page 949.
const LaunchAction kUnsupported{
    Kind::kMessage,
    "\xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 OS \xC0\xD4\xB4\xCF\xB4\xD9."};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
void PrintTo(const Row& row, std::ostream* out) {
  *out << "platform " << row.platformId << ", major " << row.majorVersion;
}

class DecisionTable : public testing::TestWithParam<Row> {};

TEST_P(DecisionTable, GivesTheRowsAction) {
  const Row& row = GetParam();
  EXPECT_EQ(DecideLaunch(row.platformId, row.majorVersion), row.expected);
}

// Read as signed, 0xFFFFFFFF would be -1 and fall below 5; its row on platform 2 catches such a
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Rows, DecisionTable,
    testing::Values(
        // NT: 5 and later, compared unsigned, start SOLVANT; below 5 is not supported.
        Row{2, 4, kUnsupported}, Row{2, 5, kSolvant}, Row{2, 6, kSolvant}, Row{2, 10, kSolvant},
        Row{2, 0xFFFFFFFFu, kSolvant}, Row{2, 0, kUnsupported}, Row{2, 3, kUnsupported},
        // 95/98/ME: MERIDAX, whatever the version.
        Row{1, 0, kMeridax}, Row{1, 4, kMeridax}, Row{1, 0xFFFFFFFFu, kMeridax},
        // Win32s and every other identifier: not supported.
        Row{0, 3, kUnsupported}, Row{0, 5, kUnsupported}, Row{3, 5, kUnsupported},
        Row{0xFFFFFFFFu, 5, kUnsupported}, Row{kPlatformNotWindows, 0, kUnsupported}),
    [](const testing::TestParamInfo<Row>& info) {
      // Names must be unique and free of punctuation: Row{2, 10} becomes Platform2Major10.
      // Repeating a pair would repeat a name.
      return "Platform" + std::to_string(info.param.platformId) + "Major" +
             std::to_string(info.param.majorVersion);
    });

// The vectors keep views, compared after Launch has returned, so the text it passes must outlive
// the call.
TEST(Launch, StartsTheInstallerOnly) {
  std::vector<std::string_view> started, messages;
  Launch(
      kPlatformNt, 5, [&](std::string_view c) { started.push_back(c); },
      [&](std::string_view t) { messages.push_back(t); });
  EXPECT_EQ(started, std::vector<std::string_view>{"./BIN/SOLVANT.exe"});
  EXPECT_TRUE(messages.empty());
}

TEST(Launch, ShowsTheMessageOnly) {
  std::vector<std::string_view> started, messages;
  Launch(
      kPlatformNt, 4, [&](std::string_view c) { started.push_back(c); },
      [&](std::string_view t) { messages.push_back(t); });
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(messages, std::vector<std::string_view>{kUnsupported.text});
}

TEST(Decision, TextsAreNulTerminated) {
  // The Windows build hands text.data() to WinExec and MessageBoxA.
  for (const Row& row : {Row{2, 5, {}}, Row{1, 4, {}}, Row{0, 0, {}}}) {
    const LaunchAction action = DecideLaunch(row.platformId, row.majorVersion);
    // size() leaves out the terminator, so this looks one place past the text. The rows cover both
    // programs and the message.
    EXPECT_EQ(action.text.data()[action.text.size()], '\0');
  }
}

TEST(ExecutableTitle, IsTheFileNameWithoutPathAndExtension) {
  EXPECT_EQ(ExecutableTitle("C:\\SETUP\\quorbit.exe"), "quorbit");
  EXPECT_EQ(ExecutableTitle("Z:\\tmp\\x.y\\quorbit.exe"), "quorbit");
  EXPECT_EQ(ExecutableTitle("/usr/bin/quorbit"), "quorbit");
  EXPECT_EQ(ExecutableTitle("quorbit.exe"), "quorbit");
  // Only the last extension goes, and in the next case a dot in a folder name does not count as
  // one.
  EXPECT_EQ(ExecutableTitle("C:\\a\\setup.v2.exe"), "setup.v2");
  EXPECT_EQ(ExecutableTitle("C:\\a.b\\setup"), "setup");
  EXPECT_EQ(ExecutableTitle(""), "");
  // A code page 949 name: "설치.exe".
  EXPECT_EQ(ExecutableTitle("C:\\\xBC\xB3\xC4\xA1.exe"), "\xBC\xB3\xC4\xA1");
}

}  // namespace
}  // namespace quorbit
