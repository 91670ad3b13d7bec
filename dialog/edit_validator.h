#pragma once
// What an edit lets the user type: a text limit counted in code page 949
// bytes (the model's lengths are byte counts) and, for number edits, digits
// only. Text set by the program is not limited, as on the platform; a text
// the program made longer than the limit may be shortened by the user but
// not made longer.
#include <QValidator>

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

 private:
  int m_byteLimit;
  bool m_digitsOnly;
  bool m_programChange = false;
  QString m_shown;  // the edit's text before the change being validated
};

// The edit's validator, created on first use.
EditValidator* EditValidatorOf(QLineEdit* edit);

}  // namespace dlg
