#pragma once
// Icon statics of the templates name their icon resource ("128").

namespace app {
// Makes the dialog layer show the program's icons in icon statics.
void InstallIconLoader();
}  // namespace app
