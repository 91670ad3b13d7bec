#pragma once
// The one reader of decimal text: what a field, an exchange, an up-down or a
// filter takes as a number. Standard C++ only (header-only), so that the
// value rules of the pages can use it without the toolkit; the QString forms
// convert at the widget boundary and call it.
#include <optional>
#include <string_view>

namespace dlg {

// Magnitudes stop growing here, far beyond every int, so that a long run of
// digits is simply out of any range instead of overflowing.
inline constexpr long long kDecimalSaturation = 1'000'000'000'000LL;

// An optional '-' and the decimal digits after it, read from the start of a text.
struct DecimalRun {
  bool negative = false;
  int digits = 0;       // how many digits were read
  long long value = 0;  // with its sign; saturated
  std::size_t end = 0;  // where reading stopped (after the sign when no digit follows)
};

constexpr bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr DecimalRun ReadDecimal(std::string_view text) {
  DecimalRun run;
  if (!text.empty() && text[0] == '-') {
    run.negative = true;
    run.end = 1;
  }
  long long magnitude = 0;
  for (; run.end < text.size() && IsDecimalDigit(text[run.end]); ++run.end, ++run.digits) {
    if (magnitude < kDecimalSaturation) magnitude = magnitude * 10 + (text[run.end] - '0');
  }
  if (magnitude > kDecimalSaturation) magnitude = kDecimalSaturation;
  run.value = run.negative ? -magnitude : magnitude;
  return run;
}

// The whole text as a run of digits only (no sign, nothing else); its value.
constexpr std::optional<long long> DigitsOnly(std::string_view text) {
  const DecimalRun run = ReadDecimal(text);
  if (run.negative || run.digits == 0 || run.end != text.size()) return std::nullopt;
  return run.value;
}

// A whole number as an exchange takes it: blanks around, an optional '+' or
// '-', at least one digit, nothing else.
constexpr std::optional<long long> WholeNumber(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  if (text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  const DecimalRun run = ReadDecimal(text);
  if (run.digits == 0 || run.end != text.size()) return std::nullopt;
  return run.value;
}

// WholeNumber within lo ... hi.
constexpr std::optional<long long> WholeNumberIn(std::string_view text, long long lo,
                                                 long long hi) {
  const std::optional<long long> v = WholeNumber(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

}  // namespace dlg
