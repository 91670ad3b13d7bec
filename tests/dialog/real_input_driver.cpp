/*
 * Turns each requested mouse or keyboard action into xdotool commands, sent through the session
 * given to SetSession, and lets Qt handle the resulting events before it returns. A point in a
 * widget is mapped to its top-level window, whose X id goes with the pointer move; button commands
 * then act wherever the pointer was left. Session dereferences the stored pointer, which starts
 * null, so SetSession has to come first.
 */
#include "real_input_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include "e2e/x_session.h"

namespace real_input {
namespace {
varnel::e2e::XSession* g_session = nullptr;

std::string WindowOf(const QWidget* widget) {
  return std::to_string(widget->window()->winId());
}

QPoint InWindow(const QWidget* widget, QPoint at) {
  return widget->mapTo(widget->window(), at);
}

bool Xdo(const std::vector<std::string>& args) {
  const bool ok = Session().Xdo(args) == 0;
  Settle();
  return ok;
}
}  // namespace

varnel::e2e::XSession& Session() {
  return *g_session;
}
void SetSession(varnel::e2e::XSession* session) {
  g_session = session;
}

void Settle(int ms) {
  QTest::qWait(ms);
  // On a loaded machine the time may pass before the X server has passed the
  // input on: a round trip to it, then the events it brought, each twice (the
  // first round's events may send more requests).
  for (int round = 0; round < 2; ++round) {
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

bool ShowActive(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
  QElapsedTimer clock;
  clock.start();
  qint64 nudge = 1000;
  while (clock.elapsed() < 10000) {
    Settle(50);
    // Qt's view and the X server's must agree: keys sent before the server has moved the focus
    // would go to another window.
    if (window->isActiveWindow() && Session().FocusedWindow() == window->winId()) return true;
    if (clock.elapsed() > nudge) {  // ask the window manager again now and then
      Session().Xdo({"windowactivate", WindowOf(window)});
      // Requests go out after about 1000 ms, 2000 ms and so on, not on each 50 ms round.
      nudge += 1000;
    }
  }
  return false;
}

bool MoveTo(const QWidget* widget, QPoint at) {
  const QPoint p = InWindow(widget, at);
  return Xdo(
      {"mousemove", "--window", WindowOf(widget), std::to_string(p.x()), std::to_string(p.y())});
}

bool Click(const QWidget* widget, QPoint at, const std::string& modifiers) {
  if (!MoveTo(widget, at)) return false;
  if (modifiers.empty()) return Xdo({"click", "1"});
  return Xdo({"keydown", modifiers}) && Xdo({"click", "1"}) && Xdo({"keyup", modifiers});
}

bool DoubleClick(const QWidget* widget, QPoint at) {
  return MoveTo(widget, at) && Xdo({"click", "--repeat", "2", "--delay", "60", "1"});
}

bool Press(const QWidget* widget, QPoint at) {
  return MoveTo(widget, at) && Xdo({"mousedown", "1"});
}

bool Release() {
  return Xdo({"mouseup", "1"});
}

bool Wheel(const QWidget* widget, QPoint at, int notches) {
  if (!MoveTo(widget, at)) return false;
  // X reports wheel turns as buttons 4 (up) and 5 (down): -2 clicks button 5 twice, and 0 only
  // moves the pointer.
  const std::string button = notches > 0 ? "4" : "5";
  for (int i = 0; i < std::abs(notches); ++i)
    if (!Xdo({"click", button})) return false;
  return true;
}

bool Keys(const std::vector<std::string>& keys) {
  for (const std::string& k : keys)
    if (!Xdo({"key", k})) return false;
  return true;
}

bool Type(const std::string& ascii) {
  return Xdo({"type", "--delay", "30", ascii});
}

}  // namespace real_input
