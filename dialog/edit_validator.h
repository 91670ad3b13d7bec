#pragma once
// What an edit lets the user type: a text limit counted in code page 949
// bytes (the model's lengths are byte counts) and, for number edits, digits
// only. Text set by the program is not limited, as on the platform.
#include <QValidator>

class QLineEdit;

namespace dlg {

class EditValidator : public QValidator {
  Q_OBJECT
 public:
  EditValidator(QObject* parent, int byteLimit, bool digitsOnly);

  void SetByteLimit(int limit) { m_byteLimit = limit; }  // 0: no limit
  int ByteLimit() const { return m_byteLimit; }

  State validate(QString& input, int& pos) const override;

 private:
  int m_byteLimit;
  bool m_digitsOnly;
};

// The edit's validator, created on first use.
EditValidator* EditValidatorOf(QLineEdit* edit);

}  // namespace dlg
