// quorbit on Linux: says that the system is not supported and ends with 0.
#include <QApplication>

#include "linux/qt_launcher.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return quorbit::RunLauncher(quorbit::ShowLauncherMessage);
}
