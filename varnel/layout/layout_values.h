#pragma once
// The Layout tab's value rules that need no window: the binding-size filter
// and the treatment of hand-edited values (the pages-per-sheet sequence and
// the binding offset are in settings/domain.h).
#include <array>
#include <optional>
#include <string_view>

#include "settings/domain.h"
#include "settings/settings_records.h"

namespace layout {

inline constexpr int kPaperCount = 17;  // items of the paper combo 1023

// The binding size as typed: 0 ... 40; the up-down arrows stay within 4 ... 30.
inline constexpr int kMaxBindingSize = 40;
inline constexpr int kSpinLower = 4;
inline constexpr int kSpinUpper = 30;

// The decimal number at the start of `text` ("1  " gives 1); 0 when the text
// does not start with a digit. Saturates instead of overflowing.
int LeadingNumber(std::string_view text);

// The binding-size filter for a non-empty edit text: the size when every byte
// is a decimal digit and the value lies in 0 ... 40, else nothing. A long run
// of leading zeros is fine ("0040" is 40); a long run of digits never overflows.
std::optional<int> AcceptedBindingSize(std::string_view text);

// A value outside its range (PAGECOUNT 0..7, SOURCEPAPER 0..16, BORDER 0..2,
// LINE, BINDCHK, BINDDIR and WMkCHK 0..1, BINDSIZE 0..40) can only come from a
// hand-edited file. It is read as if its key were absent (0): every control
// then shows a valid choice, and the preview, the printer stream and the next
// write of the file all agree on what the page shows.
settings::LayoutSettings WithinRanges(settings::LayoutSettings layout);

}  // namespace layout
