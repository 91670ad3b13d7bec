#pragma once
// The text of a control as the platform's window text, whatever its kind.
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;

namespace dlg {

// Edit and combo edit text, a drop-list's selected item, a button's, static's
// or group box's text; empty for others.
QString WindowText(const QWidget* control);
// Sets it when it differs (so an unchanged edit keeps its caret and raises no
// notification). `prefix`: '&' marks a mnemonic, as statics show it.
void SetWindowTextIfChanged(QWidget* control, const QString& text, bool prefix = true);
// Checks or clears a button, even the last checked radio of an exclusive group.
void SetButtonChecked(QAbstractButton* button, bool checked);
// A control's text as WholeNumberIn (decimal_text.h) reads it; every Unicode
// blank around it counts as a blank, as the toolkit trims.
std::optional<long long> TextWholeNumberIn(const QString& text, long long lo, long long hi);

}  // namespace dlg
