/*
 * Runs the parsed options against the standard streams, and hands out a new CUPS spooler that the
 * caller must delete.
 */
#include <iostream>

#include "app/command_line.h"
#include "app/command_line_run.h"
#include "app/library_entries.h"
#include "printer/cups_spooler.h"

int varnel_command_line_main(int argc, char** argv) {
  return app::RunCommandLine(app::ParseCommandLine(argc, argv), std::cout, std::cerr);
}

varnel::Spooler* varnel_make_cups_spooler(const varnel::CupsAccess* access) {
  return new varnel::CupsSpooler(*access);
}
