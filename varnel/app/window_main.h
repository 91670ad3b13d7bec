#pragma once
// The window's entry in its own shared library (varnel-window), which the
// program opens with dlopen only when it shows the window, so that the command
// line loads no Qt library at all.

// The name the program looks the entry up by.
inline constexpr char kVarnelWindowEntry[] = "varnel_window_main";

extern "C" {

// Shows the window for `argv` (the program's own arguments, toolkit options
// included) and returns the exit status: 0 once the window has closed, 2 with
// one line on standard error when no graphical session can show it.
__attribute__((visibility("default"))) int varnel_window_main(int argc, char** argv);
}
