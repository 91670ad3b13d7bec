// quorbit on Linux: says that the system is not supported and ends with 0.
#include <QApplication>
#include <iostream>

#include "linux/qt_launcher.h"
#include "dialog/graphical_session.h"

int main(int argc, char** argv) {
  // Without a display Qt would abort; one line says why instead.
  if (const dlg::WindowChance chance = dlg::CanStartWindow(argc, argv); !chance.can_start) {
    std::cerr << "quorbit: the window needs a graphical session, and " << chance.reason << "\n";
    return 2;
  }
  QApplication app(argc, argv);
  return quorbit::RunLauncher(quorbit::ShowLauncherMessage);
}
