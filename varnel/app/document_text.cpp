#include "app/document_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "settings/file_text.h"

namespace app {
namespace {

constexpr char kEsc = '\x1b';

void AppendByte(std::string& out, unsigned char c) {
  if (c == '\\') {
    out += "\\\\";
  } else if (c < 0x20 || c >= 0x7f) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  } else {
    out += static_cast<char>(c);
  }
}

// One character of code page 949 as UTF-8, converted as the settings store
// converts (which maps every code as the widgets' "windows-949" does, without
// Qt); "" when the two bytes are no character.
std::string DoubleByteCharacter(char lead, char trail) {
  const char pair[2] = {lead, trail};
  std::string text = settings::detail::Utf8FromCp949(std::string_view(pair, 2));
  const auto first = text.empty() ? 0u : static_cast<unsigned char>(text[0]);
  const std::size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
  if (length == 0 || text.size() != length || text == "\xef\xbf\xbd") return {};
  return text;
}

void AppendText(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xfe && i + 1 < text.size()) {
      const std::string character = DoubleByteCharacter(text[i], text[i + 1]);
      if (!character.empty()) {
        out += character;
        ++i;
        continue;
      }
    }
    AppendByte(out, c);
  }
}

// The length of a watermark command's text: the last parameter before "K".
// Returns the position after "K" and sets `length`, or npos when `at` starts no
// well-formed command 4.
std::size_t WatermarkTextStart(const std::string& doc, std::size_t at, std::size_t* length) {
  if (doc.compare(at, 3, "\x1b+4") != 0) return std::string::npos;
  const std::size_t k = doc.find('K', at);
  if (k == std::string::npos) return std::string::npos;
  const std::size_t semicolon = doc.rfind(';', k);
  if (semicolon == std::string::npos || semicolon < at) return std::string::npos;
  const std::string digits = doc.substr(semicolon + 1, k - semicolon - 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::string::npos;
  *length = std::strtoul(digits.c_str(), nullptr, 10);
  return k + 1;
}

}  // namespace

std::string ReadableDocument(const std::string& doc) {
  std::string out;
  for (std::size_t i = 0; i < doc.size();) {
    std::size_t length = 0;
    const std::size_t text =
        doc[i] == kEsc ? WatermarkTextStart(doc, i, &length) : std::string::npos;
    if (text == std::string::npos) {
      AppendByte(out, static_cast<unsigned char>(doc[i++]));
      continue;
    }
    for (; i < text; ++i) AppendByte(out, static_cast<unsigned char>(doc[i]));
    const std::size_t end = std::min(doc.size(), text + length);
    AppendText(out, doc.substr(text, end - text));
    i = end;
  }
  return out;
}

}  // namespace app
