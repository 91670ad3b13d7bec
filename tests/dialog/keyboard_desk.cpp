#include "keyboard_desk.h"

#include "support/test_fonts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <optional>

namespace varnel::keyboard {
namespace {

e2e::XSession* g_desk = nullptr;

std::string Num(int v) {
  return std::to_string(v);
}

QPoint OnScreen(QWidget* widget, QPoint at) {
  return widget->mapToGlobal(at);
}

}  // namespace

e2e::XSession& Desk() {
  return *g_desk;
}

void Pump(milliseconds time) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < time.count()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents();
  }
  // A loaded machine may let the time pass before the X server passed the
  // input on: a round trip to it, then what it brought, twice.
  for (int round = 0; round < 2; ++round) {
    QGuiApplication::sync();
    QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::sendPostedEvents();
  }
}

bool PumpUntil(const std::function<bool()>& done, milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  // done is asked first, so a condition that already holds returns true without handling any
  // event.
  while (!done()) {
    if (clock.elapsed() > timeout.count()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool Activate(QWidget* window) {
  if (window->isHidden()) window->show();
  const unsigned long id = window->winId();
  QElapsedTimer clock;
  clock.start();
  qint64 nudged = 0;
  while (clock.elapsed() < 10000) {
    Pump(milliseconds(30));
    // The X server's focus and Qt's active window can change at different moments, so both must
    // agree. Until they do, activation is requested about every 700 ms, for 10 seconds at most.
    if (Desk().FocusedWindow() == id && QApplication::activeWindow() == window) {
      Pump(milliseconds(50));
      return true;
    }
    if (clock.elapsed() - nudged > 700) {
      Desk().Xdo({"windowactivate", Num(int(id))});
      nudged = clock.elapsed();
    }
  }
  return false;
}

bool Keys(const std::vector<std::string>& keys) {
  // The events wait in the X connection while xdotool runs, in order.
  const bool sent = Desk().Keys(keys);
  Pump(milliseconds(150));
  return sent;
}

bool Click(QWidget* widget, QPoint at, int button) {
  const QPoint p = OnScreen(widget, at);
  const bool sent = Desk().Xdo({"mousemove", Num(p.x()), Num(p.y()), "click", Num(button)}) == 0;
  Pump(milliseconds(150));
  return sent;
}

bool Drag(QWidget* source, QPoint from, QWidget* target, QPoint to) {
  const QPoint a = OnScreen(source, from);
  const QPoint b = OnScreen(target, to);
  // One xdotool run for the whole gesture, beside the event loop: the drag
  // runs a loop of its own while the pointer moves on.
  std::vector<std::string> args{"xdotool", "mousemove", Num(a.x()), Num(a.y()), "mousedown", "1"};
  for (int step = 1; step <= 10; ++step) {
    const QPoint p = a + (b - a) * step / 10;
    for (const std::string& word : {std::string("sleep"), std::string("0.08"),
                                    std::string("mousemove"), Num(p.x()), Num(p.y())})
      args.push_back(word);
  }
  for (const char* word : {"sleep", "0.2", "mouseup", "1"}) args.push_back(word);
  e2e::ChildProcess xdo;
  if (!xdo.Start(args, Desk().ClientEnv(), "/dev/null")) return false;
  const bool ended = PumpUntil([&] { return !xdo.Running(); }, milliseconds(10000));
  Pump(milliseconds(200));
  return ended;
}

int FocusedId() {
  // Focus may sit on an inner child without a numeric name, so the search climbs to the nearest
  // ancestor with one; -2 means none was found or nothing has focus.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    bool ok = false;
    const int id = w->objectName().toInt(&ok);
    if (ok) return id;
  }
  return -2;
}

}  // namespace varnel::keyboard

// Test discovery lists the cases without a display; a run starts its own.
int main(int argc, char** argv) {
  varnel::test::UseTheProjectsFonts();
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  char dir[] = "/tmp/varnel-keys-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  int result = 1;
  {
    varnel::e2e::XSession session;
    if (!session.Start(dir)) {
      fprintf(stderr, "no X session: %s\n", session.error().c_str());
      return 1;
    }
    varnel::keyboard::g_desk = &session;
    session.BecomeClient();
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::filesystem::remove_all(dir);
  return result;
}
