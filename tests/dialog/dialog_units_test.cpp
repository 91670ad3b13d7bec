#include <gtest/gtest.h>

#include "dialog/cp949.h"
#include "dialog/dialog_units.h"

namespace {

struct MulDivCase {
  int a, b, c, expected;
};

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
  const MulDivCase cases[] = {
      {7, 6, 4, 11},                     // 10.5 up
      {-7, 6, 4, -11},                   // -10.5 away from zero, not towards it
      {1, 6, 4, 2},                      // 1.5
      {2, 6, 4, 3},                      // exact
      {177, 6, 4, 266},                  // the preview static's width
      {138, 12, 8, 207},                 // and its height
      {21, 12, 8, 32},                   // 31.5
      {13, 12, 8, 20},                   // 19.5
      {0, 6, 4, 0},      {5, 6, 0, -1},  // division by zero is reported as -1
      {7, -6, 4, -11},
  };
  for (const MulDivCase& c : cases)
    EXPECT_EQ(dlg::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnits, RectangleConvertsEachEdgeOnItsOwn) {
  // The main dialog's preview static 1006 at 135,32 size 177x138.
  EXPECT_EQ(dlg::DuToPixels(135, 32, 177, 138), QRect(203, 48, 266, 207));
  // The tab control 1000 at 7,7 size 316x223.
  EXPECT_EQ(dlg::DuToPixels(7, 7, 316, 223), QRect(11, 11, 474, 335));
}

TEST(Cp949, RoundTripsKoreanAndTheBytesIbmsVariantMaps) {
  const std::string gulim = "\xB1\xBC\xB8\xB2";  // "굴림"
  EXPECT_EQ(dlg::FromCp949(gulim), QString::fromUtf8("굴림"));
  EXPECT_EQ(dlg::ToCp949(QString::fromUtf8("굴림")), gulim);
  // An extended Hangul syllable and the backslash: IBM's code page differs here.
  EXPECT_EQ(dlg::FromCp949("\x8C\x63"), QString(QChar(0xB620)));
  EXPECT_EQ(dlg::FromCp949("a\\b"), QStringLiteral("a\\b"));
  EXPECT_EQ(dlg::Cp949Length(QString::fromUtf8("가나다")), 6);
  EXPECT_EQ(dlg::Cp949Length(QStringLiteral("abc")), 3);
}

// The check that decides whether a list row keeps its bytes: true exactly
// when the decoded text encodes back to the same bytes, plain ASCII or not.
TEST(Cp949, EncodesBackToAgreesWithAFullEncode) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
  const struct {
    std::string bytes;
    bool back;
  } cases[] = {
      {"", true},
      {"Draft 2", true},
      {ascii, true},                    // NUL, backslash and tilde among them
      {"\xB1\xBC\xB8\xB2", true},       // Hangul
      {"A\xB1\xBC", true},              // mixed
      {"\xB1", false},                  // half a character
      {"Entw\xF0\x9F\x98\x80", false},  // not code page 949
      {"\xB1\xBC\xB1", false},          // half a character at the end
  };
  for (const auto& c : cases) {
    const QString text = dlg::FromCp949(c.bytes);
    EXPECT_EQ(dlg::Cp949EncodesBackTo(text, c.bytes), c.back) << c.bytes;
    EXPECT_EQ(dlg::Cp949EncodesBackTo(text, c.bytes), dlg::ToCp949(text) == c.bytes) << c.bytes;
  }
  // The text is compared, not only the kind of bytes.
  EXPECT_FALSE(dlg::Cp949EncodesBackTo(QStringLiteral("abc"), "abd"));
  EXPECT_FALSE(dlg::Cp949EncodesBackTo(QStringLiteral("ab"), "abc"));
  EXPECT_FALSE(dlg::Cp949EncodesBackTo(QString(QChar(0xE4)), "a"));
}

}  // namespace
