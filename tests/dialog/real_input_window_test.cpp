// The minimize action of the program's windows: the sub-dialogs (about box,
// font dialog, library dialog) have no minimize box, so they ask the window
// manager for no minimize function, and come back when it minimizes them
// anyway; the main window has one.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <sstream>

#include "dialog/dialog.h"
#include "e2e/x_session.h"
#include "dialog/real_input_driver.h"
#include "res/dialog_templates.h"

namespace real_input {
namespace {

constexpr unsigned long kMotifFunctions = 1;  // flags: the functions field counts
constexpr unsigned long kMotifMinimize = 8;   // functions: minimize

std::string Property(const QWidget* window, const char* name) {
  std::string out;
  varnel::e2e::RunBounded({"xprop", "-id", std::to_string(window->winId()), name},
                          Session().ClientEnv(), &out);
  return out;
}

// Whether the window asks for a minimize function: the functions of its
// _MOTIF_WM_HINTS ("= flags, functions, decorations, ..."); without the
// property or the functions flag, all functions are asked for.
bool AsksForMinimize(const QWidget* window) {
  const std::string hints = Property(window, "_MOTIF_WM_HINTS");
  const auto eq = hints.find('=');
  if (eq == std::string::npos) return true;
  std::stringstream fields(hints.substr(eq + 1));
  std::string flags, functions;
  std::getline(fields, flags, ',');
  std::getline(fields, functions, ',');
  if (!(std::strtoul(flags.c_str(), nullptr, 0) & kMotifFunctions)) return true;
  return (std::strtoul(functions.c_str(), nullptr, 0) & kMotifMinimize) != 0;
}

// Waits until the window manager has taken the window on (it sets the allowed actions).
bool Managed(const QWidget* window) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    Settle(100);
    if (Property(window, "_NET_WM_ALLOWED_ACTIONS").find("ACTION_CLOSE") != std::string::npos)
      return true;
  }
  return false;
}

TEST(WindowManager, SubDialogsAskForNoMinimizeAndComeBackWhenMinimized) {
  dlg::Dialog main(res::MainDialogTemplate());
  ASSERT_TRUE(main.Create(nullptr));
  dlg::Dialog::SetMainWnd(&main);
  ASSERT_TRUE(ShowActive(&main));
  ASSERT_TRUE(Managed(&main));
  EXPECT_TRUE(AsksForMinimize(&main)) << Property(&main, "_MOTIF_WM_HINTS");

  for (const dlg::DialogTemplate* t :
       {&res::AboutTemplate(), &res::WatermarkFontTemplate(), &res::WatermarkLibraryTemplate()}) {
    SCOPED_TRACE(t->id);
    dlg::Dialog sub(*t);
    bool managed = false, asks = true, back = false;
    // Looked at during the modal run, as the user meets the dialog.
    QTimer::singleShot(0, &sub, [&] {
      managed = Managed(&sub);
      asks = AsksForMinimize(&sub);
      // The window manager's own minimize (the test desktop offers it regardless).
      Session().Xdo({"windowminimize", std::to_string(sub.winId())});
      Settle(1000);
      back = sub.isVisible() && !sub.isMinimized() &&
             Property(&sub, "WM_STATE").find("Normal") != std::string::npos;
      sub.EndDialog(dlg::IDCANCEL);
    });
    EXPECT_EQ(sub.DoModal(), dlg::IDCANCEL);
    ASSERT_TRUE(managed) << "the window manager did not take the dialog on";
    EXPECT_FALSE(asks) << "the dialog asks for a minimize function";
    EXPECT_TRUE(back) << "the minimized dialog did not come back";
  }
  dlg::Dialog::SetMainWnd(nullptr);
}

}  // namespace
}  // namespace real_input
