/*
 * Turns the program's arguments into a CommandLine record that says what to do and with which
 * printers, settings file and server, and supplies the usage, help and version texts. Arguments
 * that are all toolkit options, or none, give the default record, which opens the window.
 * Otherwise the options are read from left to right, and combinations are checked only after the
 * last one, so their order does not matter. An error is not printed here: it comes back as a
 * record with Action::UsageError and a message.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef VARNEL_VERSION
#error "VARNEL_VERSION must give the program's version"
#endif

namespace app {
namespace {

// Options of the toolkit that the window takes (one or two leading dashes),
// with and without a value. The window gets them untouched.
constexpr std::array<std::string_view, 17> kToolkitWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "session",
    "display",     "geometry",           "title",         "name",       "icon",
    "visual",      "qmljsdebugger"};
// None of these takes a following argument, so the next word on the line is looked at as an option
// of its own.
constexpr std::array<std::string_view, 6> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb",  "sync",        "testability"};

// The size is a template parameter because the two lists differ in length.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// "-style", "--style=x" -> "style"; "" for anything not starting with '-'.
std::string_view OptionWord(std::string_view arg) {
  // A lone "-" is too short and gives "". "--" also ends up as "", which is in neither list, so it
  // does not count as a toolkit option.
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  return arg.substr(0, arg.find('='));
}

// True when every argument is a toolkit option (with its value).
bool OnlyToolkitOptions(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = OptionWord(args[i]);
    if (Contains(kToolkitFlags, word)) continue;
    if (!Contains(kToolkitWithValue, word)) return false;
    // For "-style fusion" the index also steps over "fusion"; "-style=fusion" has its value
    // inside. If the value is missing at the end of the line, the loop just ends and the toolkit
    // gets the option as it is.
    if (args[i].find('=') == std::string::npos) ++i;  // the value follows
  }
  return true;
}

// Starts from a fresh record, so nothing that was parsed before the error reaches the caller.
CommandLine Wrong(std::string error) {
  CommandLine c;
  c.action = Action::UsageError;
  c.error = std::move(error);
  return c;
}

// Action::Window stands for "no action chosen yet". Giving the same action twice is accepted, but
// "--set --release" fails with a message that names --release, the second one.
bool SetAction(CommandLine& c, Action a, const std::string& option, std::string* error) {
  if (c.action != Action::Window && c.action != a) {
    *error = "'" + option + "' cannot be combined with another action";
    return false;
  }
  c.action = a;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  // Toolkit options count only when they stand alone. In "-style fusion --set" the loop below
  // meets "-style" and refuses it as unknown.
  if (args.empty() || OnlyToolkitOptions(args)) return {};
  CommandLine c;
  std::string error;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t eq = arg.find('=');
    // Without a '=' the position is npos and the name is the whole argument.
    const std::string name = arg.substr(0, eq);
    // Options with a value take it as "--opt=value" or as the next argument.
    auto value = [&](std::string* out) {
      // Splits at the first '=' only, so "--printer=a=b" gives "a=b". Otherwise the next argument
      // is taken, even one that begins with a dash, and the shared index moves past it so that the
      // loop does not read it again.
      if (eq != std::string::npos) {
        *out = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        *out = args[++i];
      } else {
        error = "option '" + name + "' needs an argument";
        return false;
      }
      if (out->empty()) {
        error = "option '" + name + "' needs a non-empty argument";
        return false;
      }
      return true;
    };
    // Options without a value match only when there is no '='; "--set=1" therefore ends as an
    // unknown option.
    const bool flag = eq == std::string::npos;
    // Help and version return at once: later arguments are not read and the checks after the loop
    // are skipped. An error further left is still reported first.
    if ((name == "--help" || name == "-h") && flag) {
      c.action = Action::Help;
      return c;
    } else if (name == "--version" && flag) {
      c.action = Action::Version;
      return c;
    } else if (name == "--set" && flag) {
      if (!SetAction(c, Action::Set, name, &error)) return Wrong(error);
    } else if (name == "--release" && flag) {
      if (!SetAction(c, Action::Release, name, &error)) return Wrong(error);
    } else if (name == "--list-printers" && flag) {
      if (!SetAction(c, Action::ListPrinters, name, &error)) return Wrong(error);
    } else if (name == "--dry-run" && flag) {
      c.dryRun = true;
    } else if (name == "--printer") {
      std::string printer;
      if (!value(&printer)) return Wrong(error);
      // A queue named twice is kept once, at its first place, so it is not sent to twice.
      if (std::find(c.printers.begin(), c.printers.end(), printer) == c.printers.end())
        c.printers.push_back(printer);
    } else if (name == "--settings") {
      // When --settings, --server or --user is repeated, the last value stands.
      if (!value(&c.settings)) return Wrong(error);
      c.hasSettings = true;
    } else if (name == "--server") {
      if (!value(&c.server)) return Wrong(error);
    } else if ((name == "-U" && flag) || name == "--user") {
      // "-U" takes its value only from the next argument, while "--user" also accepts the form
      // with '='.
      if (!value(&c.user)) return Wrong(error);
    } else if ((name == "-E" || name == "--encrypt") && flag) {
      c.encrypt = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Wrong("unknown option '" + arg + "'");
    } else {
      // Reached by any word without a leading dash and by an empty argument.
      return Wrong("unexpected argument '" + arg + "'");
    }
  }
  // Only these two actions send to printers. The server options are not checked against this, as
  // --list-printers uses them too.
  const bool sends = c.action == Action::Set || c.action == Action::Release;
  // Still Window here means that options such as "--server host" came without an action; the
  // window itself is chosen only by the early return above.
  if (c.action == Action::Window)
    return Wrong("no action given (--set, --release or --list-printers)");
  if (c.dryRun && !sends) return Wrong("'--dry-run' goes with '--set' or '--release'");
  if (!c.printers.empty() && !sends) return Wrong("'--printer' goes with '--set' or '--release'");
  if (c.hasSettings && !sends) return Wrong("'--settings' goes with '--set' or '--release'");
  return c;
}

CommandLine ParseCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

// Kept apart from the help so that the short form can also be shown alone.
std::string UsageText() {
  return "Usage: varnel [--settings FILE] [SERVER OPTIONS] --set [--printer NAME]... "
         "[--dry-run]\n"
         "       varnel [--settings FILE] [SERVER OPTIONS] --release [--printer NAME]... "
         "[--dry-run]\n"
         "       varnel [SERVER OPTIONS] --list-printers\n"
         "       varnel -h | --help | --version\n"
         "Server options: [--server HOST[:PORT]] [-U|--user NAME] [-E|--encrypt]\n";
}

// Begins with the usage text, so a new option has to be added there and in the list below.
std::string HelpText() {
  return UsageText() +
         "\n"
         "Without options the printer wizard's window opens. With options, varnel works\n"
         "without a window: it sends a saved choice of layout and watermarks to printers.\n"
         "\n"
         "  --set                 send to each printer what the window's Set button sends\n"
         "                        for the settings file\n"
         "  --release             send what the window's Release button sends: every\n"
         "                        setting of the printer switched off\n"
         "  --printer NAME        a print queue to send to; may be given several times;\n"
         "                        without it, the printer the window would preselect\n"
         "  --settings FILE       read this settings file instead of the program's own;\n"
         "                        it is never written\n"
         "  --server HOST[:PORT]  use this print server instead of the configured one\n"
         "  -U, --user NAME       the user name to give the print server, instead of\n"
         "                        the login name\n"
         "  -E, --encrypt         encrypt the connection to the print server; fail if\n"
         "                        it cannot be encrypted\n"
         "  --list-printers       list the print queues, one per line, the default\n"
         "                        marked with ' *'\n"
         "  --dry-run             with --set or --release: print each printer's documents\n"
         "                        in a readable form and send nothing\n"
         "  -h, --help            print this help and exit\n"
         "  --version             print the version and exit\n"
         "\n"
         "Exit status: 0 when every printer got every document, 1 when a printer did\n"
         "not (one line on standard error for each) or the print server does not\n"
         "answer, 2 for a wrong option or a missing argument, or a settings file that\n"
         "cannot be read.\n"
         "\n"
         "When the print server asks who the user is, the password is asked for once,\n"
         "on the terminal; without a terminal the send fails and says so. No password\n"
         "is taken from an option or from the environment.\n";
}

// The check at the top stops the build when VARNEL_VERSION is undefined, so there is no fallback
// here.
std::string VersionText() {
  return std::string("varnel ") + VARNEL_VERSION + "\n";
}

}  // namespace app
