#include "app/wizard_app.h"

#include <charconv>

#include "app/wizard_dlg.h"
#include "dialog/control_factory.h"
#include "res/icon.h"

CWizardApp theApp;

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

bool CWizardApp::InitInstance(std::shared_ptr<varnel::Spooler> spooler) {
  // The platform's three-dimensional control look has no counterpart here:
  // Qt's style already draws it.
  app::InstallIconLoader();
  {
    CWizardDlg dlg(std::move(spooler));
    dlg::Dialog::SetMainWnd(&dlg);
    dlg.DoModal();  // its result is not looked at
    dlg::Dialog::SetMainWnd(nullptr);
  }              // members go in reverse order: preview, pages, printer list, path
  return false;  // no message loop of the application's own
}
