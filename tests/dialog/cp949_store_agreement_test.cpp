// The settings store converts the lines of a UTF-16LE file without Qt; the
// widgets convert with Qt's "windows-949". Both must give every code page 949
// code the same character, and every character the same bytes, or a text
// would change between the file and the screen.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <string>
#include <vector>

#include "dialog/cp949.h"
#include "settings/file_text.h"

namespace {

using settings::detail::Cp949FromUtf16;
using settings::detail::Utf16FromCp949;

// A text with no character in it reads as none: the converters differ only
// in what stands for it (the widgets drop a lead byte that ends the text and
// a character such as U+200B that has no form; the store writes "?"), and the
// store's "?" is what its file format documents.
constexpr char kNone[] = "(none)";

std::string Hex(const std::string& bytes) {
  if (bytes == kNone) return kNone;
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

std::string CodePoints(const QString& text) {
  if (text == kNone) return std::string(" ") + kNone;
  std::string out;
  for (char32_t c : text.toUcs4()) out += " U+" + QString::number(c, 16).toUpper().toStdString();
  return out.empty() ? " (nothing)" : out;
}

// The UTF-16LE code units of `text`.
std::string Units(const QString& text) {
  std::string out;
  for (QChar c : text)
    out += {static_cast<char>(c.unicode() & 0xFF), static_cast<char>(c.unicode() >> 8)};
  return out;
}

QString Read(const std::string& code, const QString& text) {
  const bool none = text.isEmpty() || text.contains(QChar::ReplacementCharacter) ||
                    (code != "?" && text.contains(u'?'));
  return none ? QString(kNone) : text;
}

std::string Written(const QString& text, const std::string& bytes) {
  return bytes.empty() || (text != "?" && bytes.find('?') != std::string::npos) ? kNone : bytes;
}

QString StoreText(const std::string& bytes) {
  const std::string units = Utf16FromCp949(bytes);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()),
                            qsizetype(units.size() / 2));
}

// Every single byte, and every pair of a lead byte 81 to FE with a trail byte
// 41 to FE: the character each gives, or that it gives none, is the same.
TEST(Cp949StoreAgreement, EveryCodeReadsAsTheSameCharacter) {
  std::vector<std::string> codes;
  for (int b = 0; b < 0x100; ++b) codes.push_back(std::string(1, char(b)));
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail) codes.push_back({char(lead), char(trail)});
  std::string differences;
  int count = 0;
  for (const std::string& code : codes) {
    const QString widgets = Read(code, dlg::FromCp949(code));
    const QString store = Read(code, StoreText(code));
    if (widgets != store && ++count <= 20)
      differences +=
          Hex(code) + ": widgets" + CodePoints(widgets) + ", store" + CodePoints(store) + "\n";
  }
  EXPECT_EQ(count, 0) << differences;
}

// Every character of the Basic Multilingual Plane, and a few beyond it, gets
// the same code page 949 bytes from both, or none from both.
TEST(Cp949StoreAgreement, EveryCharacterWritesAsTheSameBytes) {
  std::vector<QString> texts;
  for (char32_t c = 0; c < 0x10000; ++c)
    if (c < 0xD800 || c >= 0xE000) texts.push_back(QString::fromUcs4(&c, 1));
  for (char32_t c : {0x10000u, 0x1F600u, 0x20000u, 0x10FFFFu})
    texts.push_back(QString::fromUcs4(&c, 1));
  std::string differences;
  int count = 0;
  for (const QString& text : texts) {
    const std::string widgets = Written(text, dlg::ToCp949(text));
    const std::string store = Written(text, Cp949FromUtf16(Units(text)));
    if (widgets != store && ++count <= 20)
      differences +=
          CodePoints(text) + ": widgets " + Hex(widgets) + ", store " + Hex(store) + "\n";
  }
  EXPECT_EQ(count, 0) << differences;
}

// The C library takes A2 E8, which is no character, whole and reports it
// after the last byte: the store writes its "?" and reads nothing beyond the
// text (here a byte 80 after it, which would read as U+0080).
TEST(Cp949StoreAgreement, ACodeTakenWholeAtTheEndReadsNothingBeyondTheText) {
  const std::string bytes = "\xA2\xE8\x80";
  EXPECT_EQ(Hex(Utf16FromCp949(std::string_view(bytes).substr(0, 2))), Hex(std::string("?\0", 2)));
  EXPECT_EQ(Read("\xA2\xE8", dlg::FromCp949("\xA2\xE8")), QString(kNone));
}

}  // namespace
