#pragma once
// The "full" start-up case that the real program and its plain floor both
// show: a 254-entry library, five TAB sections and LAYOUT.
#include <string>

#include "plain_dialog.h"

namespace bench {

// What the full settings file holds, as the plain floor shows it.
PlainContent FullContent();

// The settings file itself (code page 949 text, CRLF lines).
std::string FullLibraryIni();

}  // namespace bench
