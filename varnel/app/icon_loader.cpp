/*
 * Registers a loader that turns an icon name such as "128" into that resource's 32 by 32 pixmap,
 * or a null one.
 */
#include "app/icon_loader.h"

#include <QPixmap>
#include <charconv>
#include <string_view>

#include "dialog/control_factory.h"
#include "res/icon.h"

namespace app {

void InstallIconLoader() {
  dlg::SetIconLoader([](std::string_view name) -> QPixmap {
    int id = 0;
    std::from_chars(name.data(), name.data() + name.size(), id);  // 0 when not a number
    const QIcon icon = res::Icon(id);
    return icon.isNull() ? QPixmap() : icon.pixmap(32, 32);
  });
}

}  // namespace app
