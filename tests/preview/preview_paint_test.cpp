// The preview painted offscreen: pixels where the geometry puts the sheet, the
// frames, the text lines and the watermark text.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>

#include <gtest/gtest.h>

#include "dialog/face_substitutions.h"
#include "preview/font_table.h"
#include "preview/preview_ctrl.h"
#include "preview/preview_painter.h"
#include "preview/preview_widget.h"

namespace {

constexpr int kWidth = 265;
constexpr int kHeight = 207;
constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QRgb kWhitePixel = 0xFFFFFFFF;

QImage Paint(const CPreviewCtrl& p) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::red);  // anything left unpainted shows
  QPainter painter(&image);
  preview::PaintPreview(painter, p, QRect(0, 0, kWidth, kHeight));
  painter.end();
  return image;
}

TEST(PreviewPaintTest, SheetBorderDividersAndTextLinesLandOnTheirPixels) {
  CPreviewCtrl p;
  p.SetPagesPerSheet(4, 0);
  p.SetBorder(2);
  const QImage image = Paint(p);
  struct Pixel {
    int x, y;
    QRgb rgb;
    const char* what;
  };
  const Pixel pixels[] = {
      {1, 1, kBlackPixel, "control background"},
      {30, 100, kBlackPixel, "left of the sheet"},
      {57, 100, kWhitePixel, "sheet inside its 5-pixel edge"},
      {210, 100, kBlackPixel, "right of the sheet (right edge 208 excluded)"},
      {207, 100, kWhitePixel, "last sheet column"},
      {61, 50, kBlackPixel, "border frame, left side"},
      {202, 50, kBlackPixel, "border frame, right side at right - 1"},
      {203, 50, kWhitePixel, "right of the frame"},
      {100, 7, kBlackPixel, "border frame, top"},
      {100, 199, kBlackPixel, "border frame, bottom at bottom - 1"},
      {100, 200, kWhitePixel, "below the frame"},
      {131, 50, kBlackPixel, "vertical divider"},
      {130, 50, kWhitePixel, "beside the divider"},
      {100, 103, kBlackPixel, "horizontal divider"},
      {64, 12, kBlackPixel, "first text line, first pixel"},
      {125, 12, kBlackPixel, "first text line, last pixel"},
      {126, 12, kWhitePixel, "text line end point excluded"},
      {63, 12, kWhitePixel, "left of the text line"},
      {90, 14, kWhitePixel, "between text lines"},
  };
  for (const Pixel& px : pixels)
    EXPECT_EQ(image.pixel(px.x, px.y), px.rgb) << px.what << " at " << px.x << "," << px.y;
}

// A watermark in pure blue, to tell its pixels from the black, white and grey ones.
class WatermarkPaintTest : public ::testing::Test {
 protected:
  WatermarkPaintTest() {
    p.m_bLoaded[0] = 1;
    p.SetWatermarkUse(1, 0);
    p.SetWatermarkText("WWWWW", 0);
    p.SetWatermarkShade(preview::Rgb(0, 0, 255), 0);
  }
  static bool IsText(QRgb c) { return qBlue(c) - qRed(c) > 80; }

  // Bounding box of the text pixels, and the mean y of those right of `anchorX`.
  struct Found {
    int count = 0;
    QRect box;
    double meanYRightOfAnchor = 0;
  };
  Found Find(const QImage& image, int anchorX) {
    Found f;
    int right = 0;
    double sumY = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (IsText(image.pixel(x, y))) {
          ++f.count;
          f.box |= QRect(x, y, 1, 1);
          if (x > anchorX) {
            ++right;
            sumY += y;
          }
        }
    if (right > 0) f.meanYRightOfAnchor = sumY / right;
    return f;
  }
  CPreviewCtrl p;
};

TEST_F(WatermarkPaintTest, TextCentredOnItsBaselineInsideTheCell) {
  const Found f = Find(Paint(p), 132);
  ASSERT_GT(f.count, 20);
  // Anchor (61 + 71, 7 + 96 + 10) = (132, 113): centred around x, standing on y.
  EXPECT_NEAR(f.box.center().x(), 132, 3);
  EXPECT_LE(f.box.bottom(), 113 + 2);
  EXPECT_GT(f.box.top(), 113 - 40);
  EXPECT_TRUE(QRect(61, 7, 142, 193).contains(f.box));
}

TEST_F(WatermarkPaintTest, PositiveAngleTurnsCounterClockwise) {
  p.SetWatermarkAngle(45, 0);
  const Found f = Find(Paint(p), 132);
  ASSERT_GT(f.count, 20);
  EXPECT_LT(f.meanYRightOfAnchor, 113 - 5);  // the right half climbs
}

TEST_F(WatermarkPaintTest, ClippedToItsCell) {
  p.SetWatermarkPosition(150, 0, 0);  // anchor at x = 233, past the cell's right edge 203
  const Found f = Find(Paint(p), 0);
  ASSERT_GT(f.count, 0);
  EXPECT_LT(f.box.right(), 203);
}

TEST_F(WatermarkPaintTest, FontHeightZeroStillDrawsText) {
  p.SetPagesPerSheet(32, 0);
  p.SetWatermarkFontSize(5, 0);  // 5 x 29 / 480 = 0: the face's default height
  EXPECT_GT(Find(Paint(p), 0).count, 20);
}

// Each slot draws its own bytes only: a text that ends in the first byte of a
// double-byte character must not join the next slot's first byte into one.
TEST(PreviewPaintTextTest, ASlotsTextDoesNotDependOnTheSlotDrawnBefore) {
  constexpr COLORREF kRed = preview::Rgb(255, 0, 0);
  auto redPixels = [kRed](const char* firstText) {
    CPreviewCtrl p;
    for (int slot : {0, 1}) {
      p.m_bLoaded[slot] = 1;
      p.SetWatermarkUse(1, slot);
    }
    p.SetWatermarkText(firstText, 0);
    p.SetWatermarkShade(preview::Rgb(0, 0, 255), 0);
    p.SetWatermarkPosition(-100, 0, 0);
    p.SetWatermarkText("ZZ", 1);
    p.SetWatermarkShade(kRed, 1);
    p.SetWatermarkPosition(60, 0, 1);
    const QImage image = Paint(p);
    std::vector<QPoint> red;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        if (qRed(c) - qBlue(c) > 80 && qRed(c) - qGreen(c) > 80) red.emplace_back(x, y);
      }
    return red;
  };
  const std::vector<QPoint> alone = redPixels("A");
  ASSERT_GT(alone.size(), 20u);
  EXPECT_EQ(redPixels("A\xB0"), alone);  // 0xB0 0x5A would be one Hangul syllable
}

// Text ops played straight onto an image: what the preview draws for a font op
// and a text op, against the same text drawn by hand from a QString.
class TextOpPaintTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;
  static constexpr QPoint kAnchor{100, 130};
  // "굴림" in code page 949, and the name a user reads.
  inline static const std::string kFaceBytes = "\xB1\xBC\xB8\xB2";
  inline static const QString kFaceName = QString::fromUtf8("굴림");

  static QImage Blank() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }
  static QImage Play(int height, const std::string& text) {
    preview::FontOp font;
    font.height = height;
    font.face = kFaceBytes;
    preview::TextOp op;
    op.x = kAnchor.x();
    op.y = kAnchor.y();
    op.clip = {0, 0, kSize, kSize};
    op.text = text;
    QImage image = Blank();
    QPainter painter(&image);
    preview::PlayDrawOps(painter, {font, op}, QRect(0, 0, kSize, kSize));
    return image;
  }
  // `text` in a font of em height `pixelSize`, its baseline centred on the anchor.
  static QImage DrawByHand(int pixelSize, const QString& text) {
    QFont font(kFaceName);
    font.setPixelSize(pixelSize);
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    const QFontMetricsF metrics(font);
    QImage image = Blank();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawStaticText(
        QPointF(kAnchor.x() - metrics.horizontalAdvance(text) / 2, kAnchor.y() - metrics.ascent()),
        staticText);
    return image;
  }
  static QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  }
};

// The drawn-text comparisons hold on every machine only if the tests see the
// project's fonts and no others (tests/support/fonts.conf.in): a machine with
// more fonts would otherwise pick another face for a name none of them has.
TEST(TestFonts, OnlyTheProjectsFontsAreSeen) {
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty());
  const QStringList generic = {"Sans Serif", "Serif", "Monospace"};  // Qt's own names
  for (const QString& family : families)
    EXPECT_TRUE(family.startsWith("Nanum") || family.startsWith("Un") ||
                family.startsWith("Liberation") || generic.contains(family))
        << family.toStdString();
  EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("없는글꼴"))).family(), "NanumGothic");
}

// Watermark text is code page 949: Hangul bytes must come out as the Hangul
// syllables they stand for, not as other characters.
TEST_F(TextOpPaintTest, HangulTextIsDrawnAsTheSameSyllables) {
  const QImage drawn = Play(-40, "\xB0\xA1\xB3\xAA\xB4\xD9");  // 가나다
  ASSERT_FALSE(Ink(drawn).isEmpty());
  EXPECT_EQ(drawn, DrawByHand(40, QString::fromUtf8("가나다")));
}

// A positive height is the character-cell height: the text drawn for it is
// the text of the font whose cell (ascent + descent) is that height.
TEST_F(TextOpPaintTest, APositiveHeightIsTheCellHeight) {
  const QString glyphs = QString::fromUtf8("가|");
  for (int height : {24, 48, 90}) {
    SCOPED_TRACE(height);
    // The em size whose cell is nearest the height, found by trying each one.
    int best = 1;
    for (int px = 1; px < 2 * height; ++px) {
      QFont font(kFaceName);
      font.setPixelSize(px);
      QFont bestFont(kFaceName);
      bestFont.setPixelSize(best);
      if (std::abs(QFontMetricsF(font).height() - height) <
          std::abs(QFontMetricsF(bestFont).height() - height))
        best = px;
    }
    const QRect drawn = Ink(Play(height, "\xB0\xA1|"));
    const QRect byHand = Ink(DrawByHand(best, glyphs));
    ASSERT_FALSE(byHand.isEmpty());
    EXPECT_NEAR(drawn.height(), byHand.height(), 1);
    EXPECT_NEAR(drawn.top(), byHand.top(), 1);
  }
}

// A positive font height is the character-cell height: the em size is
// height x height / cell, with the cell of the face at that height as a
// plain (merging) font reports it. Heights where the cell lies on a half
// pixel or 1/64 of one round either way, so a rule of thumb for the face's
// proportion would not do.
TEST(PreviewScreenFontTest, EmSizeFollowsTheCellHeightOfTheFaceAtThatHeight) {
  dlg::InstallFaceSubstitutions();
  for (int face = 0; face < preview::kScreenFaceCount; ++face) {
    for (int weight : {400, 700}) {
      for (bool italic : {false, true}) {
        for (int height : {1, 5, 12, 57, 81, 99, 150, 205, 300}) {
          preview::FontOp op;
          op.height = height;
          op.weight = weight;
          op.italic = italic;
          op.face = preview::FaceName(static_cast<preview::Face>(face));
          const QFont font = preview::ScreenFont(op);
          QFont plain = font;
          plain.setPixelSize(height);
          plain.setStyleStrategy(QFont::PreferDefault);
          const qreal cell = QFontMetricsF(plain).height();
          ASSERT_GT(cell, 0);
          EXPECT_EQ(font.pixelSize(), std::max(1, qRound(height * height / cell)))
              << "face " << face << " weight " << weight << " italic " << italic << " height "
              << height;
          EXPECT_EQ(font.weight(), weight == 700 ? QFont::Bold : QFont::Normal);
          EXPECT_EQ(font.italic(), italic);
          EXPECT_EQ(font.styleStrategy(), QFont::PreferDefault);  // the drawn font merges
        }
      }
    }
  }
}

TEST(PreviewWidgetTest, PaintsInsideItsSunkenEdgeAndForgetsTheHookWhenGone) {
  CPreviewCtrl p;
  p.SetPagesPerSheet(4, 0);
  p.SetBorder(2);
  {
    preview::PreviewWidget widget(&p);
    const QRect inside = widget.contentsRect();
    widget.resize(kWidth + widget.width() - inside.width(),
                  kHeight + widget.height() - inside.height());
    const QRect client = widget.contentsRect();
    ASSERT_EQ(client.size(), QSize(kWidth, kHeight));
    ASSERT_GT(client.left(), 0);  // there is an edge
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(image.pixel(client.left() + 61, client.top() + 50), kBlackPixel);   // frame
    EXPECT_EQ(image.pixel(client.left() + 57, client.top() + 100), kWhitePixel);  // sheet
    EXPECT_EQ(image.pixel(client.left() + 64, client.top() + 12), kBlackPixel);   // text line
  }
  p.SetBorder(1);  // the widget is gone: its hook must not be called
  EXPECT_EQ(p.m_nBorder, 1);
}

}  // namespace
