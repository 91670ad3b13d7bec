#pragma once
// A printer document in a form a person can read on a terminal: control bytes
// and bytes that are no text as \xHH, a backslash as \\, and the text of each
// watermark command converted from code page 949 to UTF-8.
#include <string>

namespace app {

std::string ReadableDocument(const std::string& document);

}  // namespace app
