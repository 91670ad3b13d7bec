/*
 * Builds the about box by handing its template and owner to the dialog base class.
 */
#include "app/about_dlg.h"

#include "res/dialog_templates.h"

CAboutDlg::CAboutDlg(QWidget* owner) : dlg::Dialog(res::AboutTemplate(), owner) {}
