#pragma once
// What the settings file gives back for a library name once written: the
// write stops at a NUL, CR or LF; the read drops blanks around the value and
// one pair of enclosing single or double quotes. A name that comes back empty
// marks its section as unused, so the entry would silently drop out.
#include <string>
#include <string_view>

namespace watermark {

std::string NameAsReadBack(std::string_view name);
inline bool NameReadsBackEmpty(std::string_view name) {
  return NameAsReadBack(name).empty();
}

}  // namespace watermark
