// Kept apart from the Qt sources: Xlib's macros (None, Bool, Status) clash
// with Qt's headers.
#include "e2e/x_keymap.h"

#include <X11/Xlib.h>

namespace varnel::e2e {

bool BindKeysymsOnDisplay(const std::string& display, const std::vector<unsigned long>& keysyms,
                          std::string* error) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) {
    *error = "cannot open display " + display;
    return false;
  }
  int min_code = 0, max_code = 0;
  XDisplayKeycodes(dpy, &min_code, &max_code);
  int per = 0;
  KeySym* map =
      XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per);
  std::vector<int> free_codes;
  // Scans from the highest keycode down, so the highest unused codes are handed out first. A null
  // map skips the loop, and the size check below then fails for any non-empty request.
  for (int code = max_code; code >= min_code && map; --code) {
    bool empty = true;
    // The map is one flat array with `per` entries for each keycode: with min_code 8 and per 7,
    // keycode 10 starts at index 14.
    for (int i = 0; i < per; ++i) empty = empty && map[(code - min_code) * per + i] == NoSymbol;
    if (empty) free_codes.push_back(code);
  }
  if (map) XFree(map);
  bool ok = free_codes.size() >= keysyms.size() && per > 0;
  if (!ok) *error = "not enough unused keycodes";
  for (std::size_t i = 0; ok && i < keysyms.size(); ++i) {
    std::vector<KeySym> row(per, NoSymbol);
    row[0] = keysyms[i];
    if (per > 1) row[1] = keysyms[i];
    XChangeKeyboardMapping(dpy, free_codes[i], per, row.data(), 1);
  }
  // Waits until the server has processed the mapping requests, so the new keys exist when the
  // caller goes on.
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return ok;
}

}  // namespace varnel::e2e
