#pragma once
// The watermark of the documented worked example, shared by the stream and
// the spooler tests: a library entry in use, font number 20, size 100, 45
// degrees, 30 % shade, centred, on every page.
#include <string>
#include <utility>

#include "printer/command_stream.h"

namespace varnel::testing_values {

// "가나다" in code page 949: three syllables, six bytes.
inline const std::string kThreeSyllables = "\xb0\xa1\xb3\xaa\xb4\xd9";

inline SlotValues Watermark(std::string text) {
  SlotValues wm;
  wm.m_nSelection = 1;
  wm.m_strText = std::move(text);
  wm.m_values.font = 0;  // font table row 0: printer font 20
  wm.m_values.size = 100;
  wm.m_values.angle = 45;
  wm.m_values.shade = 30;
  wm.m_bUse = 1;
  return wm;
}

}  // namespace varnel::testing_values
