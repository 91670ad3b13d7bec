#include "layout/layout_values.h"

#include <cstddef>

namespace layout {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Adds one digit unless the value has already passed `cap`, so that a long
// run of digits stays a number above the cap instead of overflowing.
int AppendDigit(int value, char digit, int cap) {
  if (value > cap) return value;
  return value * 10 + (digit - '0');
}

int InRangeOrZero(int value, int lowest, int highest) {
  return value >= lowest && value <= highest ? value : 0;
}

}  // namespace

int LeadingNumber(std::string_view text) {
  constexpr int kCap = 100000000;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    value = AppendDigit(value, c, kCap);
  }
  return value;
}

std::optional<int> AcceptedBindingSize(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = AppendDigit(value, c, kMaxBindingSize);
  }
  if (value > kMaxBindingSize) return std::nullopt;
  return value;
}

settings::LayoutSettings WithinRanges(settings::LayoutSettings l) {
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
