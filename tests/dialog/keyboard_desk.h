#pragma once
// Real keyboard and mouse input for tests of the dialog layer: the test
// program itself is an X client of a private Xvfb with openbox (started by
// main() before the QApplication), and xdotool sends XTEST events, as a
// person's keys and clicks arrive.
#include <QPoint>
#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "e2e/x_session.h"

class QWidget;

namespace varnel::keyboard {

using std::chrono::milliseconds;

// The session of this test process.
e2e::XSession& Desk();

// Runs the event loop for `time`.
void Pump(milliseconds time);
// Runs the event loop until `done` holds or `timeout` passes.
bool PumpUntil(const std::function<bool()>& done, milliseconds timeout = milliseconds(3000));

// Shows `window` (if hidden) and waits until it has the X input focus and is
// Qt's active window.
bool Activate(QWidget* window);

// Key chords in xdotool's names, one after the other, then lets them arrive.
bool Keys(const std::vector<std::string>& keys);
// A click of mouse button `button` (1 left, 2 middle) at `at` in `widget`'s
// coordinates.
bool Click(QWidget* widget, QPoint at, int button = 1);
// Presses the left button at `from` in `source`, moves in steps to `to` in
// `target` and releases there (a drag and drop).
bool Drag(QWidget* source, QPoint from, QWidget* target, QPoint to);

// The control id of the focus widget (the object name of it or of the
// nearest ancestor named by a number); -2 without a focus widget.
int FocusedId();

}  // namespace varnel::keyboard
