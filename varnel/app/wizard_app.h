#pragma once
// CWizardApp: the application object. It has no data; its start-up routine
// runs the main dialog modally and returns false, so the program ends with
// the dialog (there is no message loop besides the dialog's own).
#include <memory>

#include "printer/spooler.h"

class CWizardApp {
 public:
  // `spooler`: for the main dialog's printer list; CUPS when null.
  bool InitInstance(std::shared_ptr<varnel::Spooler> spooler = nullptr);
};

extern CWizardApp theApp;
