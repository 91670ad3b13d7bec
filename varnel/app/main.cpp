// varnel: the printer wizard. Without options of its own it is the dialog, and
// the settings file beside the program is its whole configuration; with them
// it works without a window (command_line.h). This front door links neither
// Qt nor libcups: it reads the options and opens the private library of the
// part they ask for (library_entries.h), so that each part loads only what it
// needs.
#include "app/command_line.h"
#include "app/private_library.h"

int main(int argc, char** argv) {
  const bool window = app::ParseCommandLine(argc, argv).action == app::Action::Window;
  return app::RunPrivateLibrary(window ? app::kWindowLibrary : app::kCommandLineLibrary, argc,
                                argv);
}
