/*
 * Turns typed text and a loaded settings record into values the Layout tab can show. The functions
 * are pure: they keep no state, need no call order and leave the caller's record untouched.
 */
#include "layout/layout_values.h"

#include <algorithm>
#include <cstddef>

#include "dialog/decimal_text.h"

namespace layout {
namespace {

int InRangeOrZero(int value, int lowest, int highest) {
  return value >= lowest && value <= highest ? value : 0;
}

}  // namespace

int LeadingNumber(std::string_view text) {
  if (text.empty() || !dlg::IsDecimalDigit(text[0])) return 0;
  // The cap is applied while the value is still a long long, so the cast to int cannot overflow.
  constexpr long long kCap = 100000000;  // far above every pages-per-sheet number
  return static_cast<int>(std::min(dlg::ReadDecimal(text).value, kCap));
}

std::optional<int> AcceptedBindingSize(std::string_view text) {
  const std::optional<long long> value = dlg::DigitsOnly(text);
  if (!value || *value > kMaxBindingSize) return std::nullopt;
  return static_cast<int>(*value);
}

settings::LayoutSettings WithinRanges(settings::LayoutSettings l) {
  // PAGECOUNT is a position in kPagesPerSheet, not a number of pages, hence the size minus one as
  // its upper bound.
  l.PAGECOUNT = InRangeOrZero(l.PAGECOUNT, 0, static_cast<int>(model::kPagesPerSheet.size()) - 1);
  l.SOURCEPAPER = InRangeOrZero(l.SOURCEPAPER, 0, kPaperCount - 1);
  l.BORDER = InRangeOrZero(l.BORDER, 0, 2);
  l.LINE = InRangeOrZero(l.LINE, 0, 1);
  l.BINDCHK = InRangeOrZero(l.BINDCHK, 0, 1);
  l.BINDSIZE = static_cast<std::int16_t>(InRangeOrZero(l.BINDSIZE, 0, kMaxBindingSize));
  l.BINDDIR = InRangeOrZero(l.BINDDIR, 0, 1);
  for (int& use : l.WMCHK) use = InRangeOrZero(use, 0, 1);
  return l;
}

}  // namespace layout
