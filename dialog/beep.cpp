/*
 * Counts each beep, then sounds it through Qt; nothing resets the count.
 */
#include "dialog/beep.h"

#include <QApplication>

namespace dlg {
namespace {
int g_beeps = 0;
}

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() {
  return g_beeps;
}

}  // namespace dlg
