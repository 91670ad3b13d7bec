// Icon 128 is embedded at every size it names, and nothing else is offered.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "res/icon.h"
#include "res/resource_ids.h"

namespace {

TEST(AppIcon, EveryEmbeddedSizeLoadsAtThatSize) {
  for (int size : res::kIconSizes) {
    SCOPED_TRACE(size);
    const QImage image(res::IconImagePath(size));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(image.hasAlphaChannel());
  }
  EXPECT_TRUE(res::IconImagePath(20).isEmpty());
}

// QIcon needs a QGuiApplication; the GUI main gives one on the offscreen platform.
TEST(AppIcon, OnlyResource128IsAnIconAndItOffersEverySize) {
  const QIcon icon = res::AppIcon();
  ASSERT_FALSE(icon.isNull());
  QList<QSize> sizes;
  for (int size : res::kIconSizes) sizes.append(QSize(size, size));
  EXPECT_EQ(icon.availableSizes(), sizes);
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
  EXPECT_TRUE(res::Icon(129).isNull());
}

// The icon decodes its images when first drawn; what it gives must be what
// an icon with every image added at once gives, for every size, mode and
// state a window system or a style may ask for.
TEST(AppIcon, DrawsAsTheIconWithEveryImageDecodedUpFront) {
  QIcon decoded;
  for (int size : res::kIconSizes) decoded.addFile(res::IconImagePath(size), QSize(size, size));
  const QIcon icon = res::AppIcon();
  const QIcon copy = icon;  // a copy shares the images
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    for (QIcon::State state : {QIcon::Off, QIcon::On}) {
      EXPECT_EQ(icon.availableSizes(mode, state), decoded.availableSizes(mode, state));
      for (int extent : {8, 16, 20, 24, 32, 40, 48, 60, 64, 100, 128, 200, 256, 400}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " state " << state << " " << extent);
        const QSize size(extent, extent);
        EXPECT_EQ(icon.actualSize(size, mode, state), decoded.actualSize(size, mode, state));
        const QImage want = decoded.pixmap(size, mode, state).toImage();
        EXPECT_EQ(icon.pixmap(size, mode, state).toImage(), want);
        EXPECT_EQ(copy.pixmap(size, mode, state).toImage(), want);
        EXPECT_EQ(icon.pixmap(size, 2.0, mode, state).toImage(),
                  decoded.pixmap(size, 2.0, mode, state).toImage());
      }
    }
  }
  const auto paintedBy = [](const QIcon& i) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    i.paint(&p, QRect(0, 0, 40, 40));
    return image;
  };
  EXPECT_EQ(paintedBy(icon), paintedBy(decoded));

  // An image added to one copy stays in that copy, as with any icon.
  QIcon added = icon;
  QPixmap red(20, 20);
  red.fill(Qt::red);
  added.addPixmap(red);
  decoded.addPixmap(red);
  EXPECT_EQ(added.availableSizes(), decoded.availableSizes());
  EXPECT_EQ(added.pixmap(20, 20).toImage(), decoded.pixmap(20, 20).toImage());
  EXPECT_EQ(icon.availableSizes().size(), 6);
  EXPECT_NE(icon.pixmap(20, 20).toImage(), added.pixmap(20, 20).toImage());
}

}  // namespace
