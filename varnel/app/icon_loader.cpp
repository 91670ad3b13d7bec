#include "app/icon_loader.h"

#include <QPixmap>
#include <climits>
#include <string_view>

#include "dialog/control_factory.h"
#include "dialog/decimal_text.h"
#include "res/icon.h"

namespace app {

void InstallIconLoader() {
  dlg::SetIconLoader([](std::string_view name) -> QPixmap {
    // The number the name starts with; 0 when it starts with none, or with
    // one beyond int.
    const dlg::DecimalRun run = dlg::ReadDecimal(name);
    const bool fits = run.digits > 0 && run.value >= INT_MIN && run.value <= INT_MAX;
    const QIcon icon = res::Icon(fits ? static_cast<int>(run.value) : 0);
    return icon.isNull() ? QPixmap() : icon.pixmap(32, 32);
  });
}

}  // namespace app
