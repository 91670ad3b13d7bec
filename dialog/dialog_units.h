#pragma once
// Dialog units to pixels with fixed base units of 6 x 12 pixels, so that a
// layout never depends on which Korean font happens to be installed.
#include <QRect>
#include <cstdint>

namespace dlg {

// a * b / c rounded half away from zero; -1 when c is 0 (as the platform's MulDiv).
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t num = std::int64_t{a} * b;
  const std::int64_t den = c;
  const bool negative = (num < 0) != (den < 0);
  const std::int64_t an = num < 0 ? -num : num;
  const std::int64_t ad = den < 0 ? -den : den;
  const std::int64_t q = (2 * an + ad) / (2 * ad);
  return static_cast<int>(negative ? -q : q);
}

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 12;

constexpr int DuToPixelX(int du) {
  return MulDiv(du, kBaseUnitX, 4);
}
constexpr int DuToPixelY(int du) {
  return MulDiv(du, kBaseUnitY, 8);
}

// Each edge converts on its own, as the platform maps a dialog rectangle.
inline QRect DuToPixels(int x, int y, int cx, int cy) {
  return QRect(DuToPixelX(x), DuToPixelY(y), DuToPixelX(cx), DuToPixelY(cy));
}

}  // namespace dlg
