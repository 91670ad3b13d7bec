// x11_map_watch LOG [CLOSE_TITLE]
// x11_map_watch --mark TITLE
//
// Watches the X display named by DISPLAY for top-level windows being mapped, that is shown on
// the screen, and appends the title of each one as a line to LOG, so that a test can tell which
// windows a program showed. A window titled CLOSE_TITLE is asked to close (WM_DELETE_WINDOW),
// as a user clicking its close box would. LOG is created once the watch has begun. Runs until
// it is killed.
//
// With --mark it sets a property of the root window to TITLE, which a watcher logs as a line
// TITLE, and ends: once TITLE shows in LOG, every window mapped before it is in LOG too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string TitleOf(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == utf8) {
    title.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  return title;
}

// A window can be gone again before its title is read; that is no reason to stop watching.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

void AskToClose(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

const char* const kMarkProperty = "QUORBIT_TEST_MARK";

// Sets the mark property of the root window to TITLE; the watcher logs each new value.
int Mark(Display* display, Window root, const char* title) {
  XChangeProperty(display, root, XInternAtom(display, kMarkProperty, False), XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                  int(std::strlen(title)));
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

std::string MarkOf(Display* display, Window root, Atom mark) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, root, mark, 0, 1024, False, XA_STRING, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data != nullptr) XFree(data);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s LOG [CLOSE_TITLE] | --mark TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_map_watch: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  if (std::strcmp(argv[1], "--mark") == 0) {
    if (argc != 3) return 2;
    return Mark(display, root, argv[2]);
  }
  const char* closeTitle = argc == 3 ? argv[2] : nullptr;
  XSetErrorHandler(IgnoreErrors);
  const Atom mark = XInternAtom(display, kMarkProperty, False);
  XSelectInput(display, root, SubstructureNotifyMask | PropertyChangeMask);
  XSync(display, False);

  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 1;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == PropertyNotify && event.xproperty.atom == mark &&
        event.xproperty.state == PropertyNewValue) {
      std::fprintf(log, "%s\n", MarkOf(display, root, mark).c_str());
      std::fflush(log);
      continue;
    }
    if (event.type != MapNotify || event.xmap.event != root) continue;
    const std::string title = TitleOf(display, event.xmap.window);
    std::fprintf(log, "%s\n", title.c_str());
    std::fflush(log);
    if (closeTitle != nullptr && title == closeTitle) AskToClose(display, event.xmap.window);
  }
}
