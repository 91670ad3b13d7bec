// Whether the window may start: the platform chosen, the displays named, and
// whether the X display answers, with a fake environment.
#include <gtest/gtest.h>

#include <map>

#include "dialog/graphical_session.h"

namespace {

struct Case {
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  bool x_opens;  // whether the fake X server answers
  bool can_start;
  std::string reason_part;
};

TEST(CanStartWindow, PlatformDisplaysAndTheXServer) {
  const std::vector<Case> cases = {
      {{}, {}, true, false, "no display is set"},
      {{}, {{"DISPLAY", ":0"}}, true, true, ""},
      {{}, {{"DISPLAY", ":99"}}, false, false, "the display ':99' cannot be opened"},
      {{}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false, true, ""},
      // A platform that needs no display of ours, by variable or option.
      {{}, {{"QT_QPA_PLATFORM", "offscreen"}}, false, true, ""},
      {{"-platform", "offscreen"}, {}, false, true, ""},
      {{"--platform", "vnc:size=800x600"}, {}, false, true, ""},
      // The option wins over the variable.
      {{"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, false, false, "no display"},
      // A list: the first that starts is used.
      {{}, {{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ":99"}}, false, true, ""},
      {{}, {{"QT_QPA_PLATFORM", "wayland"}}, true, false, "no display is set"},
      {{}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, true, false, "no display"},
      // -display names the X display instead of DISPLAY.
      {{"-display", ":5"}, {}, true, true, ""},
      {{"-display", ":5"}, {{"DISPLAY", ":0"}}, false, false, "the display ':5' cannot"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    for (const auto& [name, value] : c.env) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    dlg::DisplayProbe probe;
    probe.getenv = [&](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    probe.x_display_opens = [&](const std::string&) { return c.x_opens; };
    const dlg::WindowChance chance = dlg::CanStartWindow(c.args, probe);
    EXPECT_EQ(chance.can_start, c.can_start);
    EXPECT_NE(chance.reason.find(c.reason_part), std::string::npos) << chance.reason;
    if (c.can_start) {
      EXPECT_EQ(chance.reason, "");
    }
  }
}

}  // namespace
