// The minimised icon's place: centred, rounding as integer division does.
#include <gtest/gtest.h>

#include "app/minimized_icon.h"

namespace {

TEST(MinimizedIconOrigin, CentresWithTruncatingDivision) {
  struct Case {
    int cw, ch, iw, ih, x, y;
  };
  for (const Case& c : {
           Case{100, 80, 32, 32, 34, 24},  // (100-32+1)/2 = 34, (80-32+1)/2 = 24
           Case{101, 81, 32, 32, 35, 25}, Case{32, 32, 32, 32, 0, 0},
           Case{33, 31, 32, 32, 1, 0},     // 2/2 and 0/2
           Case{10, 0, 32, 32, -10, -15},  // -21/2 and -31/2 truncate toward zero
       }) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch);
    EXPECT_EQ(app::MinimizedIconOrigin(c.cw, c.ch, c.iw, c.ih), QPoint(c.x, c.y));
  }
}

}  // namespace
