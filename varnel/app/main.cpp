// varnel: the printer wizard. No options, no environment of its own: the
// settings file beside the program is its whole configuration.
#include <QApplication>

#include "app/wizard_app.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);  // the application name stays the executable's
  theApp.InitInstance();
  return 0;
}
