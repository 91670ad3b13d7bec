#pragma once
// What an edit lets the user put in: characters that code page 949 holds
// (others are refused with a beep), a text limit counted in code page 949
// bytes (the model's lengths are byte counts) and, for number edits, digits
// only. A pasted or dropped text is taken up to its first line break (CR or
// LF) before the other rules apply. A paste, drop or other insertion longer
// than the room left is cut to fit at a character boundary; one keystroke
// that does not fit is refused with a beep. Text set by the program is not
// limited, as on the platform; a text the program made longer than the
// limit may be shortened by the user but not made longer.
#include <QValidator>

class QDropEvent;
class QLineEdit;

namespace dlg {

class EditValidator : public QValidator {
  Q_OBJECT
 public:
  EditValidator(QLineEdit* edit, int byteLimit, bool digitsOnly);

  void SetByteLimit(int limit) { m_byteLimit = limit; }  // 0: no limit
  int ByteLimit() const { return m_byteLimit; }

  State validate(QString& input, int& pos) const override;

  // Sets the edit's text as the program: never refused by the limit.
  static void SetProgramText(QLineEdit* edit, const QString& text);
  // True once after a change of the edit's text that was taken back at once
  // (its change notification is then not sent).
  static bool TakeRefused(QLineEdit* edit);

 protected:
  // Pastes (by key or the middle button) and drops are fitted before the
  // edit inserts them, so that the edit's undo takes them back as one step.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The bytes a text may take after a change of the shown text.
  int RoomFor(const QString& shown) const;
  // The part of `inserted` that the edit takes in place of its selection
  // (or at its caret); empty with a beep when nothing of it may go in.
  QString Fitted(const QLineEdit& edit, const QString& inserted) const;
  bool Paste(QLineEdit& edit, const QString& whole);
  bool Drop(QLineEdit& edit, QDropEvent& drop);

  int m_byteLimit;
  bool m_digitsOnly;
  bool m_programChange = false;
  void OnTextChanged(QLineEdit& edit, const QString& text);

  bool m_forwarding = false;  // a fitted drop on its way to the edit
  bool m_reverting = false;   // a refused text being taken back
  bool m_refused = false;     // the last change was taken back
  QString m_shown;            // the edit's text before the change being validated
};

// The edit's validator, created on first use.
EditValidator* EditValidatorOf(QLineEdit* edit);

}  // namespace dlg
