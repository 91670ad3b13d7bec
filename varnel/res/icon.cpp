#include "res/icon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>

#include "res/resource_ids.h"

namespace res {
namespace {

// Every embedded size of icon 128, as one Qt icon.
QIcon DecodedAppIcon() {
  QIcon icon;
  for (int s : kIconSizes) icon.addFile(IconImagePath(s), QSize(s, s));
  return icon;
}

// Qt decodes each file given to an icon as it is added; most runs never draw
// the icon at all (a window system without window icons, no about box). This
// engine answers which sizes there are from the list and builds the decoded
// icon the first time pixels are asked for, then lets it answer everything,
// so what is drawn is exactly what that icon draws.
class OnDemandIconEngine : public QIconEngine {
 public:
  OnDemandIconEngine() : m_decoded(std::make_shared<QIcon>()) {}

  QIconEngine* clone() const override { return new OnDemandIconEngine(*this); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Decoded().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Decoded().pixmap(size, mode, state);
  }
  // Asked for device pixels at `scale` (above 1): the same request of the
  // decoded icon, in its device-independent size.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Decoded().pixmap(size / scale, scale, mode, state);
  }
  // The files are added for the normal mode and the off state only.
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    if (m_added) return Decoded().availableSizes(mode, state);
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (int s : kIconSizes) sizes.append(QSize(s, s));
    return sizes;
  }
  // Images added to one copy go to that copy's own decoded icon only.
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Own().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
               QIcon::State state) override {
    Own().addFile(fileName, size, mode, state);
  }
  bool isNull() override { return false; }

 private:
  const QIcon& Decoded() {
    if (m_decoded->isNull()) *m_decoded = DecodedAppIcon();
    return *m_decoded;
  }
  QIcon& Own() {
    if (m_decoded.use_count() > 1) m_decoded = std::make_shared<QIcon>(Decoded());
    m_added = true;
    return *m_decoded;
  }
  // Shared with clones: one decoding serves every copy, until one adds images.
  std::shared_ptr<QIcon> m_decoded;
  bool m_added = false;
};

}  // namespace

QString IconImagePath(int size) {
  for (int s : kIconSizes) {
    if (s == size) return QStringLiteral(":/varnel/icons/varnel-%1.png").arg(size);
  }
  return {};
}

QIcon Icon(int id) {
  if (id != kAppIcon) return {};
  return QIcon(new OnDemandIconEngine);
}

QIcon AppIcon() {
  return Icon(kAppIcon);
}

}  // namespace res
