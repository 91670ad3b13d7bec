// varnel_screenshot OUT.png: the main dialog, painted offscreen on a sample
// settings file (four pages per sheet, box frame, 10 mm binding, the library
// entry "대외비" at 45 degrees on the first watermark tab, in use), saved as a
// PNG for the README. Run by scripts/screenshot.sh.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "app/icon_loader.h"
#include "app/wizard_dlg.h"
#include "dialog/face_substitutions.h"
#include "dialog/test_seam.h"
#include "printer/memory_spooler.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: varnel_screenshot OUT.png\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string ini = dir.filePath("varini").toStdString();
  const std::string secret = "\xb4\xeb\xbf\xdc\xba\xf1";  // "대외비", code page 949
  std::ofstream(ini, std::ios::binary)
      << "[LAYOUT]\r\nPAGECOUNT=2\r\nSOURCEPAPER=2\r\nBORDER=1\r\nLINE=0\r\nBINDCHK=1\r\n"
      << "BINDSIZE=10\r\nBINDDIR=0\r\nWM1CHK=1\r\n[WM1]\r\nMSG=" << secret
      << "\r\nANGLE=45\r\nFNTSZ=60\r\nFNTSHD=60\r\n[TAB1]\r\nONLYPAGECHECK=0\r\nLIST=1\r\nMSG="
      << secret << "\r\nANGLE=45\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=60\r\nFNTSHD=60\r\n"
      << "OUTLINE=0\r\n";
  settings::OverrideSettingsFilePath(ini);
  settings::DropProfileCache();
  app::InstallIconLoader();
  dlg::InstallFaceSubstitutions();  // as the program does at start
  dlg::TestSeam::Enable();
  auto spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"Office_Laser", true}, {"Draft_Printer", false}});
  bool saved = false;
  {
    CWizardDlg dlg(spooler);
    dlg::Dialog::SetMainWnd(&dlg);
    dlg::TestSeam::QueueModal([&](dlg::Dialog& d) {
      dlg.m_printerList.WaitListed(varnel::Clock::now() + std::chrono::seconds(20));
      QApplication::processEvents();
      saved = d.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    });
    dlg.DoModal();
    dlg::Dialog::SetMainWnd(nullptr);
  }
  if (!saved) std::fprintf(stderr, "varnel_screenshot: could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
