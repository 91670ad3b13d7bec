#pragma once
// A field that shows a value and is never typed into can still take text
// from outside: its context menu, drag and drop, the middle-click paste. The
// seal refuses all three.
class QLineEdit;

namespace dlg {

void SealAgainstOutsideText(QLineEdit& edit);

}  // namespace dlg
