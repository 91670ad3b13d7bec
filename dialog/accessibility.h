#pragma once
// What assistive technology (screen readers, AT-SPI clients) sees of the
// layer's dialogs: each control with the role of its kind; combos, edits,
// list boxes, sliders and up-downs labelled (the labelled-by relation) by the
// static text left of or above them, and but for combos named by it (a combo
// is named by the item it shows, as Qt names it on this platform); window texts that are never shown (an up-down's or a tab control's)
// not used as names; controls that are never shown or lie wholly under
// another control not exposed at all.
#include <QString>

class QWidget;

namespace dlg {

// Installs the layer's accessible interfaces, once per process; before the
// first control exists, since Qt keeps the interface it made first for a widget.
void InstallAccessibleInterfaces();

// Names the value controls of `dialog` (and check boxes without a text of
// their own) by their labels. The dialog calls it when its controls exist.
void ExposeToAssistiveTechnology(QWidget* dialog);

// The control that labels `control`: of the statics in the same group box,
// the nearest one on its left on the same row, else the nearest one above it
// that overlaps it horizontally; else that group box when it has a title (for
// a group box without one, the check box on its top edge that stands for it);
// null when there is none.
const QWidget* LabelWidget(const QWidget* control);

// The text of LabelWidget, prefix marks removed; "" when there is none.
QString LabelText(const QWidget* control);

// False for a control that assistive technology does not see: one hidden by
// its template or the program, or one lying wholly under another control
// that is stacked above it (a group box's frame covers nothing).
bool ExposedControl(const QWidget* control);

}  // namespace dlg
