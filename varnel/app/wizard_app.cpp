#include "app/wizard_app.h"

#include <QApplication>

#include "app/end_on_signal.h"
#include "app/icon_loader.h"
#include "app/single_instance.h"
#include "app/wizard_dlg.h"
#include "dialog/face_substitutions.h"
#include "settings/settings_file.h"

CWizardApp theApp;

namespace {

// A later start on the same settings file: this window, and the sub-dialog
// open over it, come to the front.
void BringToFront(CWizardDlg& dlg) {
  dlg.setWindowState((dlg.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  dlg.raise();
  dlg.activateWindow();
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dlg) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace

bool CWizardApp::InitInstance(std::shared_ptr<varnel::Spooler> spooler) {
  // Two windows on one settings file would each overwrite the other's choices.
  app::SingleInstance instance(settings::SettingsFilePath());
  if (instance.HandedToRunning()) return false;
  // The platform's three-dimensional control look has no counterpart here:
  // Qt's style already draws it.
  app::InstallIconLoader();
  // The templates' Korean and Latin faces, mapped to the free fonts installed here.
  dlg::InstallFaceSubstitutions();
  {
    CWizardDlg dlg(std::move(spooler));
    instance.SetRaiseHandler([&dlg] { BringToFront(dlg); });
    const app::EndOnSignal ending(dlg);  // SIGTERM, SIGHUP, logout: ends as Exit does
    dlg::Dialog::SetMainWnd(&dlg);
    dlg.DoModal();  // its result is not looked at
    dlg::Dialog::SetMainWnd(nullptr);
    instance.SetRaiseHandler(nullptr);
  }              // members go in reverse order: preview, pages, printer list, path
  return false;  // no message loop of the application's own
}
