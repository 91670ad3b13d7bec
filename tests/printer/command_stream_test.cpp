/*
 * Checks, byte for byte, the strings that set up and reset a printer. The lower tests take one
 * builder at a time: the reset stream, the page-count mapping, the layout commands 7 and 8, and
 * the watermark command 4. The later ones check how SetDocuments assembles those pieces into an
 * ordered list, with the reset first, the layout second and then one document per active slot.
 * Expected values are written out as literals, so a change in field order, separators or
 * terminators fails here.
 */
#include "printer/command_stream.h"

#include <gtest/gtest.h>

#include "printer/sample_watermark.h"

namespace varnel {
namespace {

// A std::string rather than a literal, so that it can be joined to the literals below with +.
const std::string kEsc = "\x1b";
// Three Hangul syllables in code page 949: 가나다.
using testing_values::kThreeSyllables;
using testing_values::Watermark;

TEST(ResetStream, IsTheFixed26Bytes) {
  const std::string reset = ResetStream();
  EXPECT_EQ(reset, kEsc + "+7;0;0;0;0*" + kEsc + "+8;0;0*" + kEsc + "+3;3K");
  // 12 bytes for command 7, 8 for command 8 and 6 for command 3, each counting its ESC.
  EXPECT_EQ(reset.size(), 26u);
}

// The index is a position in a list, not a power of two: 3 gives 6 and 5 gives 9. An index outside
// 0 to 7 gives 0.
TEST(PagesPerSheet, MapsTheIndexThroughTheSequence) {
  const int expected[] = {1, 2, 4, 6, 8, 9, 16, 32};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(model::PagesForPageCount(i), expected[i]) << i;
  EXPECT_EQ(model::PagesForPageCount(-1), 0);
  EXPECT_EQ(model::PagesForPageCount(8), 0);
}

// The name becomes the suffix of the generated test's name, so it must be unique among the cases
// and hold only letters, digits or underscores.
struct LayoutCase {
  const char* name;
  LayoutValues layout;
  std::string expected;
};

class LayoutStringTest : public testing::TestWithParam<LayoutCase> {};

// Command 7 carries the page count itself, not its index, but one page or an index out of range
// turns all four of its fields to 0. Command 8 is independent of that: with binding on it sends
// BINDDIR + 1 and the margin, so {1, 1, 7} gives 2;7, and with binding off it sends 0;0 whatever
// the margin.
TEST_P(LayoutStringTest, FormatsCommands7And8) {
  EXPECT_EQ(LayoutString(GetParam().layout), GetParam().expected);
}

// Fields: PAGECOUNT, BORDER, LINE, SOURCEPAPER, BINDCHK, BINDDIR, BINDSIZE.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutStringTest,
    testing::Values(
        LayoutCase{
            "WorkedExample", {2, 1, 0, 2, 1, 0, 10}, kEsc + "+7;4;1;0;2*" + kEsc + "+8;1;10*"},
        LayoutCase{
            "OnePageKeepsBinding", {0, 2, 1, 5, 1, 1, 7}, kEsc + "+7;0;0;0;0*" + kEsc + "+8;2;7*"},
        LayoutCase{
            "NoChoiceIsOff", {-1, 2, 1, 5, 0, 0, 0}, kEsc + "+7;0;0;0;0*" + kEsc + "+8;0;0*"},
        LayoutCase{"IndexPastTheSequenceIsOff",
                   {8, 2, 1, 5, 0, 0, 0},
                   kEsc + "+7;0;0;0;0*" + kEsc + "+8;0;0*"},
        LayoutCase{"BindingOffIgnoresMargin",
                   {7, 2, 1, 16, 0, 1, 40},
                   kEsc + "+7;32;2;1;16*" + kEsc + "+8;0;0*"},
        LayoutCase{"ShortEdge", {3, 0, 1, 0, 1, 1, 0}, kEsc + "+7;6;0;1;0*" + kEsc + "+8;2;0*"},
        LayoutCase{"NegativeMarginPrintedAsIs",
                   {1, 0, 0, 0, 1, 0, -3},
                   kEsc + "+7;2;0;0;0*" + kEsc + "+8;1;-3*"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(LayoutString, WorkedExampleIs21Bytes) {
  EXPECT_EQ(LayoutString({2, 1, 0, 2, 1, 0, 10}).size(), 21u);
}

TEST(WatermarkCommand, WorkedExampleByteForByte) {
  // The slot is passed from 0 and printed from 1. The last number before the K is the byte length
  // of the text that follows: 6 for three syllables.
  const std::string cmd = WatermarkCommand(0, 1, Watermark(kThreeSyllables));
  EXPECT_EQ(cmd, kEsc + "+4;1;1;20;100;45;30;0;0;0;6K" + kThreeSyllables);
  EXPECT_EQ(cmd.size(), 35u);
}

TEST(WatermarkCommand, NegativeValuesHaveAMinusSign) {
  SlotValues wm = Watermark("AB");
  wm.m_values.angle = -30;
  wm.m_values.x = -150;
  wm.m_values.y = -1;
  wm.m_values.outline = 1;
  EXPECT_EQ(WatermarkCommand(4, 0, wm), kEsc + "+4;5;0;20;100;-30;30;1;-150;-1;2KAB");
}

TEST(WatermarkCommand, LengthCountsBytes) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "\xc7\xd1";  // 한
  EXPECT_EQ(WatermarkCommand(1, 1, Watermark(ten)), kEsc + "+4;2;1;20;100;45;30;0;0;0;20K" + ten);
  // Mixed text: two per syllable, one per ASCII character.
  const std::string mixed =
      "A\xc7\xd1"
      "B";
  // The literal above is in two pieces because B is a hex digit and would otherwise be read as
  // part of the \xd1 escape.
  EXPECT_EQ(WatermarkCommand(2, 1, Watermark(mixed)),
            kEsc + "+4;3;1;20;100;45;30;0;0;0;4K" + mixed);
}

TEST(WatermarkCommand, TextBytesPassUnchanged) {
  // Every byte value, NUL and ESC included, follows the K as it is.
  std::string all;
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string cmd = WatermarkCommand(0, 1, Watermark(all));
  const std::string head = kEsc + "+4;1;1;20;100;45;30;0;0;0;256K";
  // Stops the test here on a short command, since substr throws when its start lies past the end.
  ASSERT_EQ(cmd.size(), head.size() + 256);
  EXPECT_EQ(cmd.substr(0, head.size()), head);
  EXPECT_EQ(cmd.substr(head.size()), all);
}

SetInputs WorkedExample() {
  SetInputs in;
  in.layout = {2, 1, 0, 2, 1, 0, 10};
  in.watermarks[0] = Watermark(kThreeSyllables);
  return in;
}

TEST(SetDocuments, WorkedExampleSendsThreeDocuments) {
  const std::vector<std::string> docs = SetDocuments(WorkedExample());
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], ResetStream());
  EXPECT_EQ(docs[1], kEsc + "+7;4;1;0;2*" + kEsc + "+8;1;10*");
  EXPECT_EQ(docs[2], kEsc + "+4;1;1;20;100;45;30;0;0;0;6K" + kThreeSyllables);
}

// Each change edits one field of a slot that starts out active, so a case shows the effect of that
// field alone.
struct SlotCondition {
  const char* name;
  void (*change)(SlotValues&);
  bool active;
};

class SlotConditionTest : public testing::TestWithParam<SlotCondition> {};

TEST_P(SlotConditionTest, DecidesWhetherCommand4IsSent) {
  SetInputs in = WorkedExample();
  GetParam().change(in.watermarks[0]);
  EXPECT_EQ(SlotIsActive(in.watermarks[0]), GetParam().active);
  // The reset and the layout are sent either way; only the third document depends on the slot.
  EXPECT_EQ(SetDocuments(in).size(), GetParam().active ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotConditionTest,
    testing::Values(SlotCondition{"AllThreeMet", [](SlotValues&) {}, true},
                    SlotCondition{"NoneChosen", [](SlotValues& s) { s.m_nSelection = 0; }, false},
                    SlotCondition{"EmptyText", [](SlotValues& s) { s.m_strText.clear(); }, false},
                    SlotCondition{"UseOff", [](SlotValues& s) { s.m_bUse = 0; }, false},
                    SlotCondition{"AnyNonZeroUse", [](SlotValues& s) { s.m_bUse = 100; }, true},
                    SlotCondition{"HighSelection", [](SlotValues& s) { s.m_nSelection = 254; },
                                  true}),
    [](const testing::TestParamInfo<SlotCondition>& info) { return std::string(info.param.name); });

TEST(SetDocuments, AllSlotsNoneSendsTwoDocuments) {
  SetInputs in;
  in.layout = {0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::string> docs = SetDocuments(in);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0], ResetStream());
  EXPECT_EQ(docs[1], kEsc + "+7;0;0;0;0*" + kEsc + "+8;0;0*");
}

TEST(SetDocuments, SlotsInAscendingOrderWithTheirAllPagesValue) {
  SetInputs in;
  for (int k = 0; k < kSlotCount; ++k) {
    // One different letter per slot, a to e, shows which slot a document came from.
    in.watermarks[k] = Watermark(std::string(1, static_cast<char>('a' + k)));
    in.first_page_only[k] = k % 2;  // pages 2 and 4 print on the first page only
  }
  // The skipped slot leaves no gap in the list, but later slots keep their own numbers: docs[4] is
  // slot 4, not 3.
  in.watermarks[2].m_bUse = 0;
  const std::vector<std::string> docs = SetDocuments(in);
  ASSERT_EQ(docs.size(), 6u);
  EXPECT_EQ(docs[2], kEsc + "+4;1;1;20;100;45;30;0;0;0;1Ka");
  EXPECT_EQ(docs[3], kEsc + "+4;2;0;20;100;45;30;0;0;0;1Kb");
  EXPECT_EQ(docs[4], kEsc + "+4;4;0;20;100;45;30;0;0;0;1Kd");
  EXPECT_EQ(docs[5], kEsc + "+4;5;1;20;100;45;30;0;0;0;1Ke");
}

TEST(SetDocuments, FivePagesSendSevenDocuments) {
  SetInputs in = WorkedExample();
  for (int k = 0; k < kSlotCount; ++k) in.watermarks[k] = Watermark(kThreeSyllables);
  EXPECT_EQ(SetDocuments(in).size(), 7u);
}

TEST(ReleaseDocuments, IsTheResetStreamAlone) {
  ASSERT_EQ(ReleaseDocuments().size(), 1u);
  EXPECT_EQ(ReleaseDocuments()[0], ResetStream());
}

}  // namespace
}  // namespace varnel
