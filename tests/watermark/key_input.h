#pragma once
// Keystrokes for the offscreen GUI tests of the watermark dialogs: key events
// sent straight to a widget, so no focus, window manager or timer is needed.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace wmtest {

inline void PressKey(QWidget* w, int key, const QString& text = {},
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Types each character of `text` as its own keystroke.
inline void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    int key = Qt::Key_unknown;
    if (c.isDigit() || (c >= u'A' && c <= u'Z')) key = c.unicode();
    if (c >= u'a' && c <= u'z') key = c.toUpper().unicode();
    PressKey(w, key, QString(c));
  }
}

}  // namespace wmtest
