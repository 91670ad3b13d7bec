#include <iostream>

#include "app/command_line.h"
#include "app/command_line_run.h"
#include "app/library_entries.h"

int varnel_command_line_main(int argc, char** argv) {
  return app::RunCommandLine(app::ParseCommandLine(argc, argv), std::cout, std::cerr);
}
