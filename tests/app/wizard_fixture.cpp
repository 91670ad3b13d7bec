/*
 * Gives a test its own settings path and spooler, then drives the main dialog through one modal
 * run. SetUp comes first, as WriteIni and Run use what it sets. A test may replace the spooler
 * until Run hands it to the dialog.
 */
#include "wizard_fixture.h"

#include <fstream>
#include <sstream>

#include "app/icon_loader.h"
#include "dialog/test_seam.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace apptest {

// May be called again inside a test: the directory outlives it, so the settings file stays while
// the spooler starts without jobs.
void WizardTest::SetUp() {
  ASSERT_TRUE(m_dir.isValid());
  m_iniPath = m_dir.filePath("varnel.ini").toStdString();
  settings::OverrideSettingsFilePath(m_iniPath);
  settings::DropProfileCache();
  app::InstallIconLoader();
  dlg::TestSeam::Enable();
  dlg::TestSeam::Reset();
  m_spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
}

void WizardTest::TearDown() {
  dlg::TestSeam::Reset();
  settings::OverrideSettingsFilePath("");
}

void WizardTest::WriteIni(const std::string& content) const {
  // The temporary stream closes at the end of this statement, so the content is written before the
  // cache is dropped.
  std::ofstream(m_iniPath, std::ios::binary) << content;
  settings::DropProfileCache();
}

std::string WizardTest::ReadIni() const {
  std::ifstream in(m_iniPath, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> WizardTest::Sections() const {
  std::vector<std::string> sections;
  std::istringstream lines(ReadIni());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "[TAB1]" has 6 characters, so substr(1, 4) gives "TAB1"; "[]" is skipped.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']')
      sections.push_back(line.substr(1, line.size() - 2));
  }
  return sections;
}

int WizardTest::Run(const std::function<void(CWizardDlg&)>& action, int unendedResult) {
  CLayoutPage::s_nLastPagesPerSheet = 0;  // each run stands for a new process
  CWizardDlg dlg(m_useProgramSpooler ? nullptr : m_spooler);
  dlg::Dialog::SetMainWnd(&dlg);
  // Queued first because DoModal blocks until the run ends.
  dlg::TestSeam::QueueModal(
      [&](dlg::Dialog& d) {
        auto& wizard = static_cast<CWizardDlg&>(d);
        // The printer list arrives beside the window; the tests start from it.
        if (m_waitForPrinterList)
          wizard.m_printerList.WaitListed(varnel::Clock::now() + std::chrono::seconds(20));
        action(wizard);
      },
      unendedResult);
  const int result = dlg.DoModal();
  dlg::Dialog::SetMainWnd(nullptr);
  return result;
}

}  // namespace apptest
