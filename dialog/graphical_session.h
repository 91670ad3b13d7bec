#pragma once
// Whether a window can be shown, decided before QApplication is made: Qt ends
// the process with abort() when its platform plugin finds no display. Standard
// C++ and libxcb only.
#include <functional>
#include <string>
#include <vector>

namespace dlg {

struct DisplayProbe {
  std::function<std::string(const char* name)> getenv;  // "" when unset
  // Whether the X server `display` ("" for none) accepts a connection.
  std::function<bool(const std::string& display)> x_display_opens;
};

// The probe of the running process: getenv and xcb_connect.
DisplayProbe ProcessDisplayProbe();

struct WindowChance {
  bool can_start = false;
  std::string reason;  // when it cannot: why, for one line on standard error
};

// `args` without argv[0]. The window can start when the platform chosen by
// `-platform NAME` (else QT_QPA_PLATFORM; each entry of a ';' list) needs no
// display of ours to judge (offscreen, vnc ...), when a Wayland display is
// named (WAYLAND_DISPLAY), or when the X display (`-display NAME`, else
// DISPLAY) accepts a connection.
WindowChance CanStartWindow(const std::vector<std::string>& args, const DisplayProbe& probe);
WindowChance CanStartWindow(int argc, char** argv);  // the process's own

}  // namespace dlg
