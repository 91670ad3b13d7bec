#pragma once
// A seam for tests, in the layer rather than in each dialog: once enabled, no
// message box or modal run waits for a user. Answers are taken from queues
// (in order); what was shown is recorded.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace dlg {

class Dialog;

struct ShownMessage {
  QString text;
  QString caption;
  unsigned type = 0;  // Mb:: flags
  int answer = 0;     // what the box returned
};

struct ShownDialog {
  int templateId = 0;
  QString caption;
  int result = 0;
};

class TestSeam {
 public:
  using ModalAction = std::function<void(Dialog&)>;
  struct ModalAnswer {
    ModalAction action;  // may be empty
    int result = 2;      // used when the action did not end the dialog
  };

  // While enabled, an unanswered message box returns IDOK for an OK box and
  // IDNO for a Yes/No box, and an unanswered modal dialog ends with IDCANCEL
  // after its OnInitDialog.
  static void Enable(bool on = true);
  static bool IsEnabled();
  // Clears the queues and the records; stays enabled or disabled.
  static void Reset();

  static void QueueMessageBoxAnswer(int answer);
  // The next modal dialog is created (OnInitDialog runs), shown, `action`
  // runs on it (it may click its buttons or press keys), and unless the
  // dialog has ended then, it ends with `result`.
  static void QueueModal(ModalAction action, int result = 2);
  static void QueueModalResult(int result) { QueueModal({}, result); }

  static const std::vector<ShownMessage>& Messages();
  static const std::vector<ShownDialog>& Dialogs();
  static std::size_t PendingMessageAnswers();
  static std::size_t PendingModalAnswers();

  // Used by the layer.
  static std::optional<int> TakeMessageBoxAnswer();
  static std::optional<ModalAnswer> TakeModalAnswer();
  static void RecordMessage(ShownMessage message);
  static void RecordDialog(ShownDialog dialog);
};

}  // namespace dlg
