#pragma once
// The about box (template 100): no members, no exchange, no handlers of its
// own; its OK button closes it. A local object of whoever opens it.
#include "dialog/dialog.h"

class CAboutDlg : public dlg::Dialog {
  Q_OBJECT
 public:
  // `owner`: the window it opens centred over (the main dialog).
  explicit CAboutDlg(QWidget* owner = nullptr);
};
