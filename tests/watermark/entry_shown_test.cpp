// What a page shows for a library entry: the one rule that the page's list
// choice and the command line's reading of a file share.
#include "watermark/entry_shown.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowEntry, ClampsWhatTheControlsCannotShowAndKeepsTheRest) {
  struct Case {
    const char* name;
    model::WatermarkValues row;
    std::int16_t angle;  // in the row and the preview
    std::int16_t font;   // the preview's font row and the dialog's face item
    int shadeIndex;
    int posMode;
  };
  for (const Case& c : {
           Case{"in range", {45, 0, 0, 13, 120, 70, 1}, 45, 13, 7, 0},
           Case{"angle past the slider's ends", {500, 0, 3, 0, 100, 30, 0}, 90, 0, 3, 1},
           Case{"angle below", {-91, -1, 0, 65, 100, 100, 0}, -90, 65, 10, 1},
           Case{"font past the table", {0, 0, 0, 99, 100, 0, 0}, 0, 65, 0, 0},
           Case{"negative font and shade", {0, 0, 0, -4, 100, -20, 0}, 0, 0, 0, 0},
       }) {
    SCOPED_TRACE(c.name);
    const watermark::EntryShown shown = watermark::ShowEntry(c.row);
    EXPECT_EQ(shown.row.angle, c.angle);
    EXPECT_EQ(shown.preview.angle, c.angle);
    EXPECT_EQ(shown.row.font, c.row.font) << "the row keeps the file's font";
    EXPECT_EQ(shown.preview.font, c.font);
    EXPECT_EQ(shown.fontIndex, c.font);
    EXPECT_EQ(shown.shadeIndex, c.shadeIndex);
    EXPECT_EQ(shown.posMode, c.posMode);
    for (const model::WatermarkValues* v : {&shown.row, &shown.preview}) {
      EXPECT_EQ(v->x, c.row.x);
      EXPECT_EQ(v->y, c.row.y);
      EXPECT_EQ(v->size, c.row.size);
      EXPECT_EQ(v->shade, c.row.shade);
      EXPECT_EQ(v->outline, c.row.outline);
    }
  }
}

}  // namespace
