#pragma once
// Where the minimised main dialog draws its icon: centred in the client area,
// each coordinate (client - icon + 1) / 2 with C++'s truncation toward zero.
#include <QPoint>

namespace app {

constexpr QPoint MinimizedIconOrigin(int clientWidth, int clientHeight, int iconWidth,
                                     int iconHeight) {
  return QPoint((clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2);
}

}  // namespace app
