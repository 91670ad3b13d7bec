#pragma once
// The encodings of a settings file. A file without a byte-order mark is code
// page 949 bytes as they are. A file that starts with a mark is Unicode: UTF-8
// (EF BB BF), UTF-16LE (FF FE) or UTF-16BE (FE FF). A Unicode file is given to
// the text model as code page 949 bytes, line by line; a character that code
// page 949 cannot hold reads as '?', and so does each ill-formed piece of a
// UTF-8 file (each maximal ill-formed subsequence is one U+FFFD, which code
// page 949 lacks). It is written back in its own encoding with its mark: every
// line whose text was not written keeps its exact bytes, the others are
// converted from code page 949 (an invalid byte becomes '?').
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_document.h"

namespace settings::detail {

enum class Encoding : std::uint8_t { kCp949, kUtf8, kUtf16Le, kUtf16Be };

struct FileText {
  Encoding encoding = Encoding::kCp949;
  // Files with a mark: the bytes of each line as read, without its line end,
  // indexed by the line's origin (IniDocument::ForEachLine); then lines that
  // the store wrote in the file's own form, under the origins SetLine gave.
  std::vector<std::string> lines;
};

inline bool IsUnicode(const FileText& text) {
  return text.encoding != Encoding::kCp949;
}

// The conversions of a Unicode file's lines, which map code page 949 as the
// widgets do: code page 949 bytes of UTF-16LE code units (a character without
// a code page 949 form as "?"), and UTF-16LE code units of code page 949 bytes
// (a byte that starts no character as "?").
std::string Cp949FromUtf16(std::string_view units);
std::string Utf16FromCp949(std::string_view bytes);

// The same between code page 949 and UTF-8; an ill-formed piece of `utf8` is
// one '?'.
std::string Cp949FromUtf8(std::string_view utf8);
std::string Utf8FromCp949(std::string_view bytes);

// The text of `line` (a line as FileText::lines holds it) in well-formed
// UTF-8: ill-formed pieces and lone surrogates become U+FFFD.
std::string Utf8OfLine(std::string_view line, Encoding encoding);
// A line in the form `encoding` gives it in the file: the code page 949 text
// `cp949` followed by the UTF-8 text `utf8` (ill-formed pieces as U+FFFD).
std::string EncodeLine(std::string_view cp949, std::string_view utf8, Encoding encoding);

// The code page 949 text of `bytes` for IniDocument::Parse; fills `text`.
std::string DecodeFileText(std::string bytes, FileText* text);

// The bytes of `doc` in the encoding of `text` (doc.Bytes() for code page 949).
std::string EncodeFileText(IniDocument& doc, const FileText& text);

}  // namespace settings::detail
