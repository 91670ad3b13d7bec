#include "app/library_entries.h"

#include <QApplication>
#include <iostream>

#include "app/wizard_app.h"
#include "dialog/graphical_session.h"

int varnel_window_main(int argc, char** argv) {
  // Without a display Qt would abort; say what works instead.
  if (const dlg::WindowChance chance = dlg::CanStartWindow(argc, argv); !chance.can_start) {
    std::cerr << "varnel: the window needs a graphical session, and " << chance.reason
              << "; --set, --release and --list-printers work without one\n";
    return 2;
  }
  QApplication qapp(argc, argv);  // the application name stays the executable's
  theApp.InitInstance();
  return 0;
}
