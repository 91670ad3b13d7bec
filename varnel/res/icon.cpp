#include "res/icon.h"

#include "res/resource_ids.h"

namespace res {

QString IconImagePath(int size) {
  for (int s : kIconSizes) {
    if (s == size) return QStringLiteral(":/varnel/icons/varnel-%1.png").arg(size);
  }
  return {};
}

QIcon Icon(int id) {
  if (id != kAppIcon) return {};
  QIcon icon;
  for (int s : kIconSizes) icon.addFile(IconImagePath(s), QSize(s, s));
  return icon;
}

QIcon AppIcon() {
  return Icon(kAppIcon);
}

}  // namespace res
