#include "app/end_on_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>

#include "dialog/dialog.h"

namespace app {
namespace {

// SIGINT too: Ctrl+C in the terminal that started the window loses nothing.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Escape is pressed this often at the same window before it is closed outright.
constexpr int kEscapeTries = 3;

int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int signal) {
  const char byte = static_cast<char>(signal);
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

EndOnSignal::EndOnSignal(dlg::Dialog& mainDialog) : m_main(mainDialog) {
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    Begin();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
  // At logout the session manager, once every program has saved its session,
  // tells each to die; Qt turns that into a Quit event for the application.
  // A checkpoint without logout asks for a save only and changes nothing here.
  QCoreApplication::instance()->installEventFilter(this);
}

bool EndOnSignal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit &&
      m_main.isVisible()) {
    Begin();
    return true;  // the ending quits, window by window
  }
  return QObject::eventFilter(watched, event);
}

EndOnSignal::~EndOnSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

void EndOnSignal::Begin() {
  if (m_begun) return;
  m_begun = true;
  Step();
}

void EndOnSignal::Step() {
  const auto again = [this](int ms) { QTimer::singleShot(ms, this, &EndOnSignal::Step); };
  // A box or dialog first, also one the ending itself shows (a save that
  // failed) while the main window is already going.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();  // an open menu or drop-down list
    return again(0);
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != &m_main) {
    m_tries = modal == m_lastModal ? m_tries + 1 : 0;
    m_lastModal = modal;
    if (m_tries < kEscapeTries) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(modal, &press);
      QCoreApplication::sendEvent(modal, &release);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();  // a window that does not close on Escape
    } else {
      modal->close();
    }
    return again(10);
  }
  if (!m_main.IsCreated() || !m_main.isVisible()) return again(50);  // not shown yet, or gone
  // Asked again first, whatever comes: the close is refused while Set or
  // Release waits for its outcome (tried again until the send is over, when
  // its outcome box is closed as above), and the ending may show a box of its
  // own (a save that failed), closed as above too.
  again(50);
  m_main.close();  // the close box: the same ending as Exit
}

}  // namespace app
