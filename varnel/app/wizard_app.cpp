#include "app/wizard_app.h"

#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/face_substitutions.h"

CWizardApp theApp;

bool CWizardApp::InitInstance(std::shared_ptr<varnel::Spooler> spooler) {
  // The platform's three-dimensional control look has no counterpart here:
  // Qt's style already draws it.
  app::InstallIconLoader();
  // The templates' Korean and Latin faces, mapped to the free fonts installed here.
  dlg::InstallFaceSubstitutions();
  {
    CWizardDlg dlg(std::move(spooler));
    dlg::Dialog::SetMainWnd(&dlg);
    dlg.DoModal();  // its result is not looked at
    dlg::Dialog::SetMainWnd(nullptr);
  }              // members go in reverse order: preview, pages, printer list, path
  return false;  // no message loop of the application's own
}
