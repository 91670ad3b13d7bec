#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// UTF-16 code units of `text` as a file holds them: little-endian, or
// big-endian.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian = false) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// A whole UTF-16 file: its byte-order mark, then `text`.
inline std::string Utf16File(std::u16string_view text, bool bigEndian = false) {
  return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + Utf16Bytes(text, bigEndian);
}

// Single-byte text (each byte a code unit of its own value) as a UTF-16LE file.
inline std::string AsciiAsUtf16File(std::string_view ascii) {
  std::u16string units;
  for (unsigned char c : ascii) units += static_cast<char16_t>(c);
  return Utf16File(units);
}

}  // namespace testsupport
