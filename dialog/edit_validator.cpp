#include "edit_validator.h"

#include <QLineEdit>

#include "cp949.h"

namespace dlg {

EditValidator::EditValidator(QObject* parent, int byteLimit, bool digitsOnly)
    : QValidator(parent), m_byteLimit(byteLimit), m_digitsOnly(digitsOnly) {}

QValidator::State EditValidator::validate(QString& input, int&) const {
  if (m_digitsOnly) {
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
  }
  if (m_byteLimit > 0 && Cp949Length(input) > m_byteLimit) return Invalid;
  return Acceptable;
}

EditValidator* EditValidatorOf(QLineEdit* edit) {
  auto* v = qobject_cast<EditValidator*>(const_cast<QValidator*>(edit->validator()));
  if (!v) {
    v = new EditValidator(edit, 0, false);
    edit->setValidator(v);
  }
  return v;
}

}  // namespace dlg
