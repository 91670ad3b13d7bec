#pragma once
// Text crosses between code page 949 bytes (the model) and Unicode (widgets)
// only through these two functions.
#include <QString>
#include <string>
#include <string_view>

namespace dlg {

QString FromCp949(std::string_view bytes);
std::string ToCp949(const QString& text);
// UTF-8 text (a literal of the sources) in code page 949.
std::string Utf8ToCp949(std::string_view utf8);

// Byte length of `text` once encoded, for limits that the model counts in bytes.
int Cp949Length(const QString& text);
// True when every character of `text` has a code page 949 form (an emoji or
// "ü" has none, and would come back as "?").
bool Cp949CanHold(const QString& text);
// True when `text`, which `bytes` decoded to, encodes back to exactly `bytes`
// (as ToCp949(text) == bytes, without encoding a row of plain ASCII).
bool Cp949EncodesBackTo(const QString& text, std::string_view bytes);

}  // namespace dlg
