#include "edit_validator.h"

#include <QLineEdit>

#include "cp949.h"

namespace dlg {

EditValidator::EditValidator(QLineEdit* edit, int byteLimit, bool digitsOnly)
    : QValidator(edit),
      m_byteLimit(byteLimit),
      m_digitsOnly(digitsOnly),
      m_shown(edit ? edit->text() : QString()) {
  // The edit's own text already holds a change while it is validated, so the
  // text before it is kept here.
  if (edit) connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_shown = t; });
}

QValidator::State EditValidator::validate(QString& input, int&) const {
  if (m_digitsOnly) {
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
  }
  if (m_byteLimit > 0 && !m_programChange) {
    // Keystrokes, pastes and drops that leave the text over the limit and
    // longer than it was are refused (the layer sets its own texts through
    // SetProgramText, which is never refused).
    const int length = Cp949Length(input);
    if (length > m_byteLimit && length > Cp949Length(m_shown)) return Invalid;
  }
  return Acceptable;
}

void EditValidator::SetProgramText(QLineEdit* edit, const QString& text) {
  auto* v = qobject_cast<EditValidator*>(const_cast<QValidator*>(edit->validator()));
  if (v) v->m_programChange = true;
  edit->setText(text);
  if (v) v->m_programChange = false;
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
