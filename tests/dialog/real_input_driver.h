#pragma once
// Real X input for dialog-layer tests: this test program is itself a client
// of a private X server with a window manager (started by its main before the
// QApplication), and sends mouse and keyboard events through xdotool, as a
// person's. Between input and checks, Qt's event loop runs so that the events
// are handled; nothing here calls a widget's handlers directly.
#include <QPoint>
#include <QWidget>
#include <string>
#include <vector>

namespace varnel::e2e {
class XSession;
}

namespace real_input {

// The session of this test program; set by main.
varnel::e2e::XSession& Session();
void SetSession(varnel::e2e::XSession* session);

// Runs Qt's event loop for `ms`, then until the input sent so far has reached
// the program and been handled, however long that takes.
void Settle(int ms = 150);

// Shows `window`, waits until the window manager has made it the active
// window with the keyboard focus; false on timeout.
bool ShowActive(QWidget* window);

// Mouse input at `at` in `widget`'s own coordinates.
bool MoveTo(const QWidget* widget, QPoint at);
bool Click(const QWidget* widget, QPoint at, const std::string& modifiers = "");
bool DoubleClick(const QWidget* widget, QPoint at);
bool Press(const QWidget* widget, QPoint at);  // left button down there
bool Release();                                // left button up where the pointer is
// `notches` turns of the wheel at `at`: positive away from the user (up).
bool Wheel(const QWidget* widget, QPoint at, int notches);

// Key chords in xdotool's names ("Down", "alt+Down", "space"), each settled.
bool Keys(const std::vector<std::string>& keys);
bool Type(const std::string& ascii);

}  // namespace real_input
