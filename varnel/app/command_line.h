#pragma once
// The program's options. Without any, or with only the toolkit's own options
// (-platform, -style, -display ...), the window opens; with any of ours the
// program runs without a window and without a display. Standard C++ only.
#include <string>
#include <vector>

namespace app {

enum class Action {
  Window,        // no options of ours: the dialog
  Help,          // -h, --help
  Version,       // --version
  Set,           // --set
  Release,       // --release
  ListPrinters,  // --list-printers
  UsageError,    // a wrong option or a missing argument: `error` says which
};

struct CommandLine {
  Action action = Action::Window;
  std::vector<std::string> printers;  // --printer, in order, each once
  std::string settings;               // --settings; "" for the program's own file
  bool hasSettings = false;
  std::string server;    // --server; "" for the configured one
  std::string user;      // -U/--user; "" for libcups' own (the login name)
  bool encrypt = false;  // -E/--encrypt: the connection must be encrypted
  bool dryRun = false;
  std::string error;  // for UsageError, one line without the program name
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);  // args without argv[0]
CommandLine ParseCommandLine(int argc, char** argv);

// The texts of --help, --version and the short usage after a wrong option.
std::string HelpText();
std::string VersionText();
std::string UsageText();

}  // namespace app
