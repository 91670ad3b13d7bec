#pragma once
// Field 1033 of a watermark page shows the chosen name and is never typed
// into; the seal also refuses text from outside (context menu, drag and drop,
// middle-click paste), so that no entry can be renamed on one page alone.
class QLineEdit;

namespace watermark {

void SealAgainstOutsideText(QLineEdit& edit);

}  // namespace watermark
