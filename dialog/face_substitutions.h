#pragma once
// Screen faces named by the templates and the font table, mapped to free fonts.
#include <QFont>

namespace dlg {

// Registers Qt font substitutions for the Korean and Latin faces the program
// names; call once after the QApplication exists. Safe to call again.
void InstallFaceSubstitutions();

// The dialog font of a template: `face` (UTF-8) at `pointSize` points, sized in
// pixels as at 96 dpi so that text follows the fixed dialog units.
QFont DialogFont(const char* face, int pointSize);

}  // namespace dlg
