// The shade combo: its grey table, the items it adds when bound, and what it
// paints for an item, for the closed box and for the open list.
#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include "watermark/shade_combo.h"

namespace {

constexpr QRgb kUntouched = 0xFFFF0000;  // red: anything not painted shows
constexpr int kW = 64;
constexpr int kH = 20;

// COLORREF has red in the low byte and QRgb has blue there, so the channels are taken apart. qRgb
// also sets full alpha, which pixel() reports for an RGB32 image, so the two can be compared
// directly.
QRgb Opaque(COLORREF c) {
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QImage DrawOne(const CShadeCombo& combo, int index, bool selected) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(kUntouched);
  QPainter painter(&image);
  combo.DrawItem(painter, index, selected, QRect(0, 0, kW, kH));
  // The painter has to finish before the image is handed back.
  painter.end();
  return image;
}

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the <= in
// both loops.
int CountInside(const QImage& image, const QRect& r, QRgb rgb) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) == rgb;
  return n;
}

TEST(ShadeComboTest, ColoursAreTheElevenGreysFromWhiteToBlackRedInTheLowByte) {
  const CShadeCombo combo;
  // Each step takes a tenth off white, rounded down: index 1 is 229.5, so 229 or E5, and index 5
  // is 127.5, so 127 or 7F. Greys look the same with red and blue swapped, so the byte order is
  // checked separately below.
  const std::vector<COLORREF> expected = {0xFFFFFF, 0xE5E5E5, 0xCCCCCC, 0xB2B2B2,
                                          0x999999, 0x7F7F7F, 0x666666, 0x4C4C4C,
                                          0x333333, 0x191919, 0x000000};
  EXPECT_EQ(combo.m_colors, expected);
  EXPECT_EQ(preview::Rgb(0x7F, 0, 0) & 0xFF, 0x7Fu) << "red is the low byte";
}

// The second run starts with eleven items and item 9 selected. Binding again must not add up to 22
// items and must put the selection back to 2.
TEST(ShadeComboTest, BindingAddsElevenEmptyItemsWithItemTwoSelectedEachTime) {
  CShadeCombo combo;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    combo.PreSubclassWindow();
    ASSERT_EQ(combo.GetCount(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(combo.GetLBText(i), "");
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.SetCurSel(9);
  }
}

TEST(ShadeComboTest, EachItemIsAnInsetSwatchWithItsPercentInBlackOrWhiteAndABlackFrame) {
  const CShadeCombo combo;
  const QRect swatch(2, 2, kW - 4, kH - 4);
  const QRect textArea = swatch.adjusted(1, 1, -1, -1);  // inside any focus frame
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const QImage image = DrawOne(combo, i, false);
    // The text turns white at index 5, where the fill is 127; index 4, at 153, still has black
    // text.
    const QRgb fill = Opaque(combo.m_colors[i]);
    // Text may be smoothed: white text only lightens the swatch, black only darkens it.
    const bool whiteText = i >= 5;
    int towardText = 0, awayFromText = 0;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y) {
      for (int x = textArea.left(); x <= textArea.right(); ++x) {
        const int d = qGray(image.pixel(x, y)) - qGray(fill);
        // Only a difference of more than 60 grey levels counts as text, which leaves out faint
        // smoothed edges. In the other direction a single level is already a failure.
        towardText += whiteText ? d > 60 : d < -60;
        awayFromText += whiteText ? d < 0 : d > 0;
      }
    }
    EXPECT_GT(towardText, 10) << "the percentage in " << (whiteText ? "white" : "black");
    EXPECT_EQ(awayFromText, 0) << "text of the other colour";
    // The ring lies between the black frame and the swatch. Its top and bottom rows are 62 pixels
    // each and its sides 16 each without the corners, 156 in all.
    EXPECT_EQ(CountInside(image, QRect(0, 0, kW, kH), kUntouched), 2 * (kW - 2) + 2 * (kH - 4))
        << "only the one-pixel ring is left unpainted";
  }
}

TEST(ShadeComboTest, SelectedItemGetsAFocusRectangleOnTheSwatch) {
  const CShadeCombo combo;
  const QRect swatchEdge(2, 2, kW - 4, 1);  // top edge of the swatch
  // Covers both ends of the table and the two items on either side of the change in text colour.
  for (int i : {0, 4, 5, 10}) {
    SCOPED_TRACE(i);
    const QRgb fill = Opaque(combo.m_colors[i]);
    const int plain = CountInside(DrawOne(combo, i, false), swatchEdge, fill);
    const int selected = CountInside(DrawOne(combo, i, true), swatchEdge, fill);
    EXPECT_EQ(plain, swatchEdge.width());
    EXPECT_GT(selected, 0) << "dotted, not solid";
    EXPECT_LT(selected, plain) << "the focus dots change the edge";
  }
}

TEST(ShadeComboTest, IndexOutsideTheTableDrawsNothing) {
  const CShadeCombo combo;
  // 11 is the first index past the table. The items are drawn as selected, so neither a frame nor
  // a focus rectangle may appear.
  for (int i : {-1, 11, 1000}) {
    SCOPED_TRACE(i);
    const QImage image = DrawOne(combo, i, true);
    EXPECT_EQ(CountInside(image, QRect(0, 0, kW, kH), kUntouched), kW * kH);
  }
}

TEST(ShadeComboTest, ClosedBoxShowsTheSelectedSwatchAndStaysBlankWithoutSelection) {
  CShadeCombo combo;
  combo.PreSubclassWindow();
  combo.resize(114, 20);
  const QRgb seventy = Opaque(combo.m_colors[7]);
  combo.SetCurSel(7);
  // Converted to RGB32 so that the pixels compare with Opaque's values whatever format the grab
  // has.
  const QImage selected = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(CountInside(selected, selected.rect(), seventy), 100);
  combo.SetCurSel(-1);
  const QImage none = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(CountInside(none, none.rect(), seventy), 0);
}

TEST(ShadeComboTest, OpenListItemsArePaintedByDrawItem) {
  CShadeCombo combo;
  combo.PreSubclassWindow();
  QAbstractItemView* view = combo.view();
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(kUntouched);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, kW, kH);
  // The delegate is called directly, so the list never has to open. The option isn't marked as
  // selected, so no focus dot can cover the swatch corner at (2, 2).
  view->itemDelegate()->paint(&painter, option, combo.model()->index(4, 0));
  painter.end();
  EXPECT_EQ(image.pixel(2, 2), Opaque(combo.m_colors[4]));
  EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
  EXPECT_GE(view->itemDelegate()->sizeHint(option, combo.model()->index(4, 0)).height(),
            QFontMetrics(combo.font()).height());
}

}  // namespace
