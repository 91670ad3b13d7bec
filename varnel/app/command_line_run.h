#pragma once
// What the program does for its options, without a window: print help or
// version, list the print queues, or send Set's or Release's documents.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "printer/spooler.h"

namespace app {

// The exit status: 0 when every printer got every document (or for help,
// version, a list, a dry run), 1 when a printer did not, 2 for a usage error
// or a settings file that cannot be read. `spooler`: CUPS when null.
int RunCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err,
                   std::shared_ptr<varnel::Spooler> spooler = nullptr);

// Sends `docs` to `printer` and says on `err`, in one line, when not all of
// them got through; its exit status (0 or 1).
int DeliverAndReport(varnel::Spooler& spooler, const std::string& printer,
                     const std::vector<std::string>& docs, std::ostream& err);

// The printer the window would preselect for the settings file at `path`:
// [PRINTER] NAME when the spooler lists it, else the spooler's default; ""
// when there is neither.
std::string PreselectedPrinter(const std::vector<varnel::PrinterInfo>& printers,
                               const std::string& path);

}  // namespace app
