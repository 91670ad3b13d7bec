#pragma once
// The platform's warning beep, for input that a control refuses.

namespace dlg {

void Beep();
// How many beeps this process has sounded (tests compare counts).
int BeepCount();

}  // namespace dlg
