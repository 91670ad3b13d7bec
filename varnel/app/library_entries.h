#pragma once
// The entries of the program's two private shared libraries. The front door
// (main.cpp) links neither; it opens the one its arguments need with dlopen,
// so that the command line loads no Qt library: varnel-cli holds the command
// line (libcups), varnel-window the window (Qt). Each main entry takes the
// program's own arguments and returns the program's exit status.

// The names the front door looks the entries up by.
inline constexpr char kCommandLineEntry[] = "varnel_command_line_main";
inline constexpr char kWindowEntry[] = "varnel_window_main";
// The window's way to the spooler on CUPS, in varnel-cli: the window library
// links no libcups, and loads it with this library when it first reads the
// printer list (app/cups_on_demand.h).
inline constexpr char kCupsSpoolerEntry[] = "varnel_make_cups_spooler";

namespace varnel {
class Spooler;
struct CupsAccess;
}  // namespace varnel

extern "C" {

// Runs the options (command_line_run.h).
__attribute__((visibility("default"))) int varnel_command_line_main(int argc, char** argv);

// Shows the window (toolkit options included in `argv`): 0 once it has
// closed, 2 with one line on standard error when no graphical session can
// show it.
__attribute__((visibility("default"))) int varnel_window_main(int argc, char** argv);

// A new spooler on CUPS that meets the print server as `access` says; the
// caller owns it (its virtual destructor frees it in this library).
__attribute__((visibility("default"))) varnel::Spooler* varnel_make_cups_spooler(
    const varnel::CupsAccess* access);
}
