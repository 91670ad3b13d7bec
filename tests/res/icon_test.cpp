// Icon 128 is embedded at every size it names, and nothing else is offered.
#include <gtest/gtest.h>

#include <QImage>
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

}  // namespace
