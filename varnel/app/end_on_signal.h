#pragma once
// SIGTERM, SIGHUP, SIGINT and the session manager's ending at logout end the
// program as a person would: an open font or library dialog (or message box)
// is cancelled as Escape cancels it, then the main dialog ends as Exit ends
// it, writing the settings file. One that comes while Set or Release waits
// for the printer is carried out once the send is over (its outcome box is
// closed the same way).
#include <QObject>

class QSocketNotifier;

namespace dlg {
class Dialog;
}

namespace app {

class EndOnSignal : public QObject {
 public:
  // Handles the signals from now on, until destroyed (then their default
  // action comes back).
  explicit EndOnSignal(dlg::Dialog& mainDialog);
  ~EndOnSignal() override;

  // The ending itself, one window at a time.
  void Begin();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step();

  dlg::Dialog& m_main;
  QSocketNotifier* m_notifier = nullptr;
  bool m_begun = false;
  QObject* m_lastModal = nullptr;
  int m_tries = 0;
};

}  // namespace app
