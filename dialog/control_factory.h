#pragma once
// One widget per template control, at its pixel rectangle, with its texts,
// items and styles. Notifications are wired by the dialog, not here.
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string_view>

#include "dialog/dialog_template.h"

namespace dlg {

// Loads the image of an icon static; `name` is the template's text (for
// example "128"). Installed once by the program; without it icons stay empty.
using IconLoader = std::function<QPixmap(std::string_view name)>;
void SetIconLoader(IconLoader loader);

// The text as a static with prefix processing shows it: "&&" gives "&",
// a single "&" marks the next letter and is not shown.
QString StripPrefix(const QString& text);

// The stretch (100, 95, ... 70) at which `text` in `font` is narrowed to fit
// `room` pixels: the widest that fits, or 70 when none does.
int FittingStretch(const QFont& font, const QString& text, int room);

// Creates the control for `c` as a child of `parent` (not yet wired), in the
// dialog's font `font` (its pixel size also gives the closed combo height).
QWidget* CreateControl(const ControlTemplate& c, QWidget* parent, const QFont& font);

}  // namespace dlg
