/*
 * Applies the write's cut first and the read's trimming and unquoting after it, in the order a
 * stored name would meet them.
 */
#include "watermark/library_name_readback.h"

namespace watermark {
namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

std::string NameAsReadBack(std::string_view name) {
  // The explicit length 3 keeps the leading NUL in the search set.
  const std::size_t cut = name.find_first_of(std::string_view("\0\r\n", 3));
  std::string_view t = name.substr(0, cut);
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
    t = t.substr(1, t.size() - 2);
  return std::string(t);
}

}  // namespace watermark
