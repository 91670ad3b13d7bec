// The Layout tab's value rules without a window: the binding-size filter, the
// number at the start of a pages-per-sheet item, the sequence, and hand-edited
// LAYOUT values.
#include "layout/layout_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An empty optional means the text is refused, which keeps a refusal apart from the accepted
// number 0.
struct FilterCase {
  const char* text;
  std::optional<int> accepted;
};

TEST(BindingSizeFilter, AcceptsOnlyDigitsWithin0To40) {
  const FilterCase cases[] = {
      {"0", 0},
      {"4", 4},
      {"40", 40},
      {"0040", 40},
      {"41", {}},
      {"400", {}},
      {"a", {}},
      {"4a", {}},
      {"-1", {}},
      {"+4", {}},
      {" 4", {}},
      {"4 ", {}},
      {"", {}},
      {"\xb0\xa1", {}},              // one cp949 letter
      {"99999999999999999999", {}},  // must not overflow into range
      {"4294967336", {}},            // 2^32 + 40
  };
  for (const FilterCase& c : cases)
    EXPECT_EQ(layout::AcceptedBindingSize(c.text), c.accepted) << '"' << c.text << '"';
}

// Two results mean different things: 0 is returned when no digit starts the text, as for an empty
// string or "x1", while a number too long for an int must still come out positive.
TEST(PagesPerSheetItem, LeadingNumberIgnoresTrailingBlanks) {
  EXPECT_EQ(layout::LeadingNumber("1  "), 1);
  EXPECT_EQ(layout::LeadingNumber("2 "), 2);
  EXPECT_EQ(layout::LeadingNumber("32"), 32);
  EXPECT_EQ(layout::LeadingNumber(""), 0);
  EXPECT_EQ(layout::LeadingNumber("x1"), 0);
  EXPECT_GT(layout::LeadingNumber("99999999999999999999"), 0);  // saturates, no overflow
}

TEST(PagesPerSheetSequence, PositionsMapToPagesAndNothingOutside) {
  // Position 5 gives 9 pages and position 6 gives 16. The sequence has no 18, although the preview
  // control accepts that count.
  const int expected[] = {1, 2, 4, 6, 8, 9, 16, 32};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(model::PagesForPageCount(i), expected[i]) << i;
  // -1 and 8 lie directly beside the valid positions 0 to 7. With 4-byte elements, an index of
  // 2^30 is a byte offset of 2^32, which wraps to 0 in 32-bit addressing, so an unchecked lookup
  // could seem to work.
  for (int outside : {-1, 8, 18, 1 << 30, -(1 << 30)})
    EXPECT_EQ(model::PagesForPageCount(outside), 0) << outside;
}

TEST(HandEditedLayout, InRangeValuesAreKept) {
  settings::LayoutSettings l;
  // The numeric fields sit at the top of their ranges, so an upper bound that is one too strict
  // changes a value and the whole-struct comparison fails.
  l.PAGECOUNT = 7;
  l.SOURCEPAPER = 16;
  l.BORDER = 2;
  l.LINE = 1;
  l.BINDCHK = 1;
  l.BINDSIZE = 40;
  l.BINDDIR = 1;
  l.WMCHK = {1, 0, 1, 0, 1};
  EXPECT_EQ(layout::WithinRanges(l), l);
}

TEST(HandEditedLayout, EachValueOutsideItsRangeReadsAsAbsent) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(settings::LayoutSettings&);
  };
  const Case cases[] = {
      {"PAGECOUNT 8", [](settings::LayoutSettings& l) { l.PAGECOUNT = 8; }},
      {"PAGECOUNT -1", [](settings::LayoutSettings& l) { l.PAGECOUNT = -1; }},
      {"SOURCEPAPER 17", [](settings::LayoutSettings& l) { l.SOURCEPAPER = 17; }},
      {"SOURCEPAPER -1", [](settings::LayoutSettings& l) { l.SOURCEPAPER = -1; }},
      {"BORDER 3", [](settings::LayoutSettings& l) { l.BORDER = 3; }},
      {"BORDER 65537", [](settings::LayoutSettings& l) { l.BORDER = 65537; }},  // 1 in 16 bits
      {"LINE 2", [](settings::LayoutSettings& l) { l.LINE = 2; }},
      {"BINDCHK 2", [](settings::LayoutSettings& l) { l.BINDCHK = 2; }},
      {"BINDCHK -1", [](settings::LayoutSettings& l) { l.BINDCHK = -1; }},
      {"BINDSIZE 41", [](settings::LayoutSettings& l) { l.BINDSIZE = 41; }},
      {"BINDSIZE -5", [](settings::LayoutSettings& l) { l.BINDSIZE = -5; }},
      {"BINDDIR 2", [](settings::LayoutSettings& l) { l.BINDDIR = 2; }},
      {"WM3CHK 2", [](settings::LayoutSettings& l) { l.WMCHK[2] = 2; }},
      {"WM5CHK -7", [](settings::LayoutSettings& l) { l.WMCHK[4] = -7; }},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults and spoils one field. Comparing the whole struct shows
    // both that the bad value falls back to its default and that its neighbours are left alone.
    settings::LayoutSettings spoilt;
    c.spoil(spoilt);
    EXPECT_EQ(layout::WithinRanges(spoilt), settings::LayoutSettings{}) << c.name;
  }
}

}  // namespace
