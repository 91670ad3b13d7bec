// varnel: the printer wizard. Without options of its own it is the dialog, and
// the settings file beside the program is its whole configuration; with them
// it works without a window (command_line.h). This front door links no Qt: the
// window lives in a private library that only the window's start loads
// (window_loader.h).
#include <iostream>

#include "app/command_line.h"
#include "app/command_line_run.h"
#include "app/window_loader.h"

int main(int argc, char** argv) {
  const app::CommandLine command = app::ParseCommandLine(argc, argv);
  if (command.action != app::Action::Window)
    return app::RunCommandLine(command, std::cout, std::cerr);
  return app::RunWindow(argc, argv);
}
