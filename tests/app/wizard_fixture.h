#pragma once
// A main dialog on a settings file of its own and an in-memory spooler, run
// modally through the dialog layer's seam: the test's action runs while the
// dialog is up, and the shutdown writes happen as in the program.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wizard_dlg.h"
#include "printer/memory_spooler.h"

namespace apptest {

class WizardTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings file of this test; it does not exist until something writes it.
  const std::string& IniPath() const { return m_iniPath; }
  void WriteIni(const std::string& content) const;
  std::string ReadIni() const;
  // The [section] headers of the file, in file order.
  std::vector<std::string> Sections() const;

  // Printers "alpha" and "beta" (the default) unless a test replaces them.
  std::shared_ptr<varnel::MemorySpooler> m_spooler;
  // Runs on the program's own spooler (CUPS) instead.
  bool m_useProgramSpooler = false;
  // Run's action starts once the printer list is in (it is read beside the window).
  bool m_waitForPrinterList = true;

  // Constructs the dialog, runs it modally and returns what DoModal gave.
  // `action` runs while it is shown; unless it ends the run, the run ends
  // with `unendedResult`.
  int Run(const std::function<void(CWizardDlg&)>& action, int unendedResult = 77);

 private:
  QTemporaryDir m_dir;
  std::string m_iniPath;
};

}  // namespace apptest
