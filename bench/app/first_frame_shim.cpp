// A preloaded library (LD_PRELOAD) that sees a program's first complete frame
// without any hook in the program: the benches load it into every program they
// time, the real one and the floors alike, so that all are measured the same
// way.
//
// At QApplication's construction it installs an application-wide event
// filter. At the first paint of a top-level dialog it waits for the event loop
// to come back (the whole frame, children included, is painted and flushed),
// then writes "paint NS rss KB hwm KB" (CLOCK_MONOTONIC in nanoseconds, the
// resident set and its peak, VmHWM, of /proc/self/status) to the file
// descriptor named by FIRST_FRAME_FD, and closes the dialog: the program then
// shuts down as it does when the user closes it.
//
// FIRST_FRAME_EXIT=1: _exit at once after the report instead of closing, so
// that an instruction count (callgrind) ends at the first frame.
// FIRST_FRAME_GRAB=FILE.png: saves the frame, to compare the modes by eye.
// FIRST_FRAME_SMAPS=FILE: copies /proc/self/smaps there at the frame, to see
// where the resident memory is.
// Without FIRST_FRAME_FD the library does nothing.
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// VmRSS and VmHWM of one read of /proc/self/status, in kB.
void ResidentKb(long* rss, long* hwm) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) *rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) *hwm = std::atol(line.c_str() + 6);
  }
}

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class FirstFrame : public QObject {
 public:
  explicit FirstFrame(int fd) : m_fd(fd) {}

  bool eventFilter(QObject* obj, QEvent* event) override {
    if (m_seen || event->type() != QEvent::Paint) return false;
    auto* dialog = qobject_cast<QDialog*>(obj);
    if (!dialog || !dialog->isWindow()) return false;
    m_seen = true;
    QTimer::singleShot(0, dialog, [this, dialog] { Report(dialog); });
    return false;
  }

 private:
  void Report(QDialog* dialog) {
    const long long t = NowNs();
    long rss = -1, hwm = -1;
    ResidentKb(&rss, &hwm);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "paint %lld rss %ld hwm %ld\n", t, rss, hwm);
    if (write(m_fd, line, n) != n) std::perror("first frame: write");
    if (const char* shot = std::getenv("FIRST_FRAME_GRAB"))
      dialog->grab().save(QString::fromLocal8Bit(shot));
    if (const char* dump = std::getenv("FIRST_FRAME_SMAPS")) {
      std::ifstream in("/proc/self/smaps");
      std::ofstream(dump) << in.rdbuf();
    }
    if (const char* exitNow = std::getenv("FIRST_FRAME_EXIT"); exitNow && *exitNow == '1')
      _exit(0);
    close(m_fd);  // the parent's read ends here; its wait times the shutdown
    dialog->close();
  }

  int m_fd;
  bool m_seen = false;
};

void InstallFirstFrameFilter() {
  const char* fd = std::getenv("FIRST_FRAME_FD");
  if (!fd || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QCoreApplication::instance()->installEventFilter(new FirstFrame(std::atoi(fd)));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstFrameFilter)
