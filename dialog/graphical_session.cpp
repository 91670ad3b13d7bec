#include "graphical_session.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace dlg {
namespace {

// The value of the toolkit option `-name VALUE` (or `--name VALUE`, which Qt
// reads the same way); the last one wins, as in Qt. "" when absent.
std::string ToolkitValue(const std::vector<std::string>& args, std::string_view name) {
  std::string value;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg.size() == name.size() + 1 && arg[0] == '-' && arg.substr(1) == name) value = args[++i];
  }
  return value;
}

// "xcb;offscreen" -> {"xcb", "offscreen"}; each entry's ":options" dropped.
std::vector<std::string> PlatformNames(const std::string& spec) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= spec.size()) {
    std::size_t end = spec.find(';', start);
    if (end == std::string::npos) end = spec.size();
    std::string entry = spec.substr(start, end - start);
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty()) names.push_back(entry);
    start = end + 1;
  }
  return names;
}

}  // namespace

DisplayProbe ProcessDisplayProbe() {
  DisplayProbe probe;
  probe.getenv = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  probe.x_display_opens = [](const std::string& display) {
    if (display.empty()) return false;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);  // also frees a connection in error
    return opens;
  };
  return probe;
}

WindowChance CanStartWindow(const std::vector<std::string>& args, const DisplayProbe& probe) {
  std::string spec = ToolkitValue(args, "platform");
  if (spec.empty()) spec = probe.getenv("QT_QPA_PLATFORM");
  std::vector<std::string> names = PlatformNames(spec);
  if (names.empty()) names = {"xcb"};  // Qt's default on this system
  const std::string wayland = probe.getenv("WAYLAND_DISPLAY");
  std::string x_display = ToolkitValue(args, "display");
  if (x_display.empty()) x_display = probe.getenv("DISPLAY");
  bool tries_x = false;
  for (const std::string& name : names) {
    if (name == "xcb") {
      tries_x = true;
    } else if (!name.starts_with("wayland") || !wayland.empty()) {
      return {true, ""};  // a platform that needs no display, or a named Wayland one
    }
  }
  if (!wayland.empty() && spec.empty()) return {true, ""};
  if (tries_x && !x_display.empty()) {
    if (probe.x_display_opens(x_display)) return {true, ""};
    return {false, "the display '" + x_display + "' cannot be opened"};
  }
  return {false, "no display is set (DISPLAY, WAYLAND_DISPLAY)"};
}

WindowChance CanStartWindow(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return CanStartWindow(args, ProcessDisplayProbe());
}

}  // namespace dlg
