// varnel: the printer wizard. Without options of its own it is the dialog, and
// the settings file beside the program is its whole configuration; with them
// it works without a window (command_line.h).
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/command_line_run.h"
#include "app/wizard_app.h"
#include "dialog/graphical_session.h"

int main(int argc, char** argv) {
  const app::CommandLine command = app::ParseCommandLine(argc, argv);
  if (command.action != app::Action::Window)
    return app::RunCommandLine(command, std::cout, std::cerr);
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
