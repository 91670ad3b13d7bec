// The one reader of decimal text, in the three forms its callers use: a whole
// number as an exchange takes it, digits only as a filter takes them, and the
// run at the start of a text.
#include "dialog/decimal_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <optional>
#include <string_view>

#include "dialog/window_text.h"

namespace {

constexpr long long kNone = LLONG_MIN;  // "not a number" in the tables

long long Or(std::optional<long long> v) {
  return v ? *v : kNone;
}

TEST(DecimalText, WholeNumberTakesBlanksAndOneSignAroundDigitsOnly) {
  struct Case {
    std::string_view text;
    long long value;
  };
  for (const Case& c : {Case{"42", 42}, Case{"  -7\t", -7}, Case{"+5", 5}, Case{"-0", 0},
                        Case{"", kNone}, Case{"   ", kNone}, Case{"-", kNone}, Case{"+", kNone},
                        Case{"+-5", kNone}, Case{"--5", kNone}, Case{"1 2", kNone},
                        Case{"12a", kNone}, Case{"a12", kNone}, Case{"0x10", kNone}}) {
    EXPECT_EQ(Or(dlg::WholeNumber(c.text)), c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalText, LongRunsSaturateAndFallOutsideEveryIntRange) {
  EXPECT_EQ(Or(dlg::WholeNumberIn("2147483647", INT_MIN, INT_MAX)), INT_MAX);
  EXPECT_EQ(Or(dlg::WholeNumberIn("2147483648", INT_MIN, INT_MAX)), kNone);
  EXPECT_EQ(Or(dlg::WholeNumberIn("-2147483648", INT_MIN, INT_MAX)), INT_MIN);
  EXPECT_EQ(Or(dlg::WholeNumberIn("-99999999999999999999999", INT_MIN, INT_MAX)), kNone);
  EXPECT_EQ(dlg::ReadDecimal("99999999999999999999999").value, dlg::kDecimalSaturation);
  EXPECT_EQ(Or(dlg::WholeNumberIn("32768", -32768, 32767)), kNone);
}

TEST(DecimalText, DigitsOnlyRefusesSignsAndBlanks) {
  EXPECT_EQ(Or(dlg::DigitsOnly("0040")), 40);
  for (std::string_view t : {"", "-4", "+4", " 4", "4 ", "4a"})
    EXPECT_EQ(Or(dlg::DigitsOnly(t)), kNone) << '"' << t << '"';
}

TEST(DecimalText, ReadDecimalStopsAtTheFirstOtherCharacter) {
  const dlg::DecimalRun run = dlg::ReadDecimal("-12ab");
  EXPECT_TRUE(run.negative);
  EXPECT_EQ(run.digits, 2);
  EXPECT_EQ(run.value, -12);
  EXPECT_EQ(run.end, 3u);
  const dlg::DecimalRun sign = dlg::ReadDecimal("-");
  EXPECT_EQ(sign.digits, 0);
  EXPECT_EQ(sign.end, 1u);
}

// The control-text form trims what the toolkit trims, an ideographic space
// included, and refuses characters outside Latin-1 rather than dropping them.
TEST(DecimalText, ControlTextIsTrimmedAsTheToolkitDoes) {
  EXPECT_EQ(Or(dlg::TextWholeNumberIn(QString::fromUtf8("\u3000"
                                                        "12 "),
                                      INT_MIN, INT_MAX)),
            12);
  EXPECT_EQ(Or(dlg::TextWholeNumberIn(QString::fromUtf8("1\u30002"), INT_MIN, INT_MAX)), kNone);
  EXPECT_EQ(Or(dlg::TextWholeNumberIn(QString::fromUtf8("\uFF11\uFF12"), INT_MIN, INT_MAX)), kNone);
}

}  // namespace
