#include "dialog/window_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "dialog/control_factory.h"
#include "dialog/decimal_text.h"
#include "dialog/edit_validator.h"

namespace dlg {

std::optional<long long> TextWholeNumberIn(const QString& text, long long lo, long long hi) {
  const QByteArray t = text.trimmed().toLatin1();  // a character outside Latin-1 becomes '?'
  return WholeNumberIn(std::string_view(t.constData(), static_cast<std::size_t>(t.size())), lo, hi);
}

QString WindowText(const QWidget* control) {
  if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(control)) {
    if (c->isEditable()) return c->lineEdit()->text();
    // With no item selected the index is -1 and the text is empty.
    return c->currentIndex() >= 0 ? c->currentText() : QString();
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(control)) return g->title();
  return {};
}

void SetWindowTextIfChanged(QWidget* control, const QString& text, bool prefix) {
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    if (e->text() != text) EditValidator::SetProgramText(e, text);
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    // A drop-list without an edit is left as it is.
    if (c->isEditable() && c->lineEdit()->text() != text) c->setEditText(text);
    return;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    b->setText(text);
  } else if (auto* l = qobject_cast<QLabel*>(control)) {
    l->setText(prefix ? StripPrefix(text) : text);
  } else if (auto* g = qobject_cast<QGroupBox*>(control)) {
    g->setTitle(text);
  } else {
    return;
  }
  control->setAccessibleName(text);
}

void SetButtonChecked(QAbstractButton* button, bool checked) {
  if (button->isChecked() == checked) return;
  // Qt refuses to clear the checked button of an exclusive group.
  QButtonGroup* group = button->group();
  const bool exclusive = group && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (!checked) {
    // The group and the button's own auto-exclusive flag can each block the clearing, so both are
    // lifted first and put back as they were afterwards.
    if (exclusive) group->setExclusive(false);
    button->setAutoExclusive(false);
  }
  button->setChecked(checked);
  if (!checked) {
    if (exclusive) group->setExclusive(true);
    button->setAutoExclusive(autoExclusive);
  }
}

}  // namespace dlg
