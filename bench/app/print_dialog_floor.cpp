// The floor of the main dialog on the CUPS spooler: Qt's own print dialog on a
// QPrinter, a program that links Qt PrintSupport only. startup_bench runs it
// with the first-frame library preloaded, as it runs the real program.
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QPrinter printer;
  QPrintDialog dialog(&printer);
  dialog.exec();
  return 0;
}
