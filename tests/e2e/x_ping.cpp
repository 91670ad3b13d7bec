// Kept apart from the Qt sources: Xlib's macros clash with Qt's headers.
#include "x_ping.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace varnel::e2e {
namespace {

// Waits for the client's answer: the ping sent back to the root window.
bool AwaitAnswer(Display* dpy, Atom ping, long token, std::chrono::steady_clock::time_point until) {
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == ClientMessage && ev.xclient.format == 32 &&
          static_cast<Atom>(ev.xclient.data.l[0]) == ping && ev.xclient.data.l[1] == token)
        return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

bool PingUntilAnswered(const std::string& display, unsigned long window, int rounds,
                       std::chrono::milliseconds timeout, std::string* error) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) {
    *error = "cannot open display " + display;
    return false;
  }
  const Window root = DefaultRootWindow(dpy);
  // The client sends its answer to the root window for those that listen to
  // its structure (Qt) or redirect its substructure (the window manager).
  XSelectInput(dpy, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
  const auto until = std::chrono::steady_clock::now() + timeout;
  bool ok = true;
  for (int i = 0; ok && i < rounds; ++i) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(ping);
    ev.xclient.data.l[1] = 0x7e570000 + i;  // the token the answer carries back
    ev.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(dpy, window, False, NoEventMask, &ev);
    XFlush(dpy);
    ok = AwaitAnswer(dpy, ping, 0x7e570000 + i, until);
  }
  if (!ok) *error = "the program did not answer the window manager's ping in time";
  XCloseDisplay(dpy);
  return ok;
}

}  // namespace varnel::e2e
