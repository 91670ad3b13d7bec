#pragma once
// The encodings of a settings file: code page 949 bytes as they are (with or
// without a UTF-8 byte-order mark, which the text model skips), or UTF-16LE
// after its byte-order mark FF FE. A UTF-16LE file is given to the text model
// as code page 949 bytes, line by line; a character that code page 949 cannot
// hold reads as '?'. It is written back in UTF-16LE with its mark: every line
// whose text was not written keeps its exact code units, the others are
// converted from code page 949 (an invalid byte becomes '?').
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_document.h"

namespace settings::detail {

struct FileText {
  bool utf16 = false;
  // UTF-16LE files: the code units of each line as read, without its line end.
  std::vector<std::string> lines;
};

// The conversions of a UTF-16LE file's lines, which map code page 949 as the
// widgets do: code page 949 bytes of UTF-16LE code units (a character without
// a code page 949 form as "?"), and UTF-16LE code units of code page 949 bytes
// (a byte that starts no character as "?").
std::string Cp949FromUtf16(std::string_view units);
std::string Utf16FromCp949(std::string_view bytes);

// The code page 949 text of `bytes` for IniDocument::Parse; fills `text`.
std::string DecodeFileText(std::string bytes, FileText* text);

// The bytes of `doc` in the encoding of `text` (doc.Bytes() for code page 949).
std::string EncodeFileText(IniDocument& doc, const FileText& text);

}  // namespace settings::detail
