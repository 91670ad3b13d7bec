#include "edit_validator.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "beep.h"
#include "cp949.h"

namespace dlg {
namespace {

// The longest start of `text`, in whole characters, that takes at most
// `room` bytes of code page 949.
QString FittingStart(const QString& text, int room) {
  int used = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const qsizetype step =
        text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2
                                                                                               : 1;
    const int bytes = Cp949Length(text.mid(end, step));
    if (used + bytes > room) break;
    used += bytes;
    end += step;
  }
  return text.left(end);
}

}  // namespace

EditValidator::EditValidator(QLineEdit* edit, int byteLimit, bool digitsOnly)
    : QValidator(edit),
      m_byteLimit(byteLimit),
      m_digitsOnly(digitsOnly),
      m_shown(edit ? edit->text() : QString()) {
  // The edit's own text already holds a change while it is validated, so the
  // text before it is kept here.
  if (!edit) return;
  // Connected before the dialog's own notification, so that it runs first.
  connect(edit, &QLineEdit::textChanged, this,
          [this, edit](const QString& t) { OnTextChanged(*edit, t); });
  edit->installEventFilter(this);
}

void EditValidator::OnTextChanged(QLineEdit& edit, const QString& text) {
  m_refused = false;
  const bool allowed =
      Cp949CanHold(text) && (m_byteLimit <= 0 || Cp949Length(text) <= RoomFor(m_shown));
  if (m_programChange || m_reverting || allowed) {
    m_shown = text;
    return;
  }
  // A path that sets the whole text (the accessibility interface's editing)
  // goes past a refusal of the validator (which beeped): the text goes back,
  // unnoticed.
  m_reverting = true;
  {
    const QSignalBlocker quiet(&edit);
    edit.setText(m_shown);
  }
  m_reverting = false;
  m_refused = true;
}

bool EditValidator::TakeRefused(QLineEdit* edit) {
  auto* v = qobject_cast<EditValidator*>(const_cast<QValidator*>(edit->validator()));
  if (!v || !v->m_refused) return false;
  v->m_refused = false;
  return true;
}

int EditValidator::RoomFor(const QString& shown) const {
  return std::max(m_byteLimit, Cp949Length(shown));
}

QValidator::State EditValidator::validate(QString& input, int& pos) const {
  if (m_digitsOnly) {
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
  }
  if (m_programChange || input == m_shown) return Acceptable;
  if (!Cp949CanHold(input)) {
    // Stored, such a character would silently become "?".
    Beep();
    return Invalid;
  }
  if (m_byteLimit <= 0 || Cp949Length(input) <= RoomFor(m_shown)) return Acceptable;
  // Whatever path brought the change (a middle-button paste, an input
  // method, the accessibility interface), what it inserted is cut to fit.
  qsizetype prefix = 0;
  const qsizetype shortest = std::min(input.size(), m_shown.size());
  while (prefix < shortest && input[prefix] == m_shown[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shortest - prefix &&
         input[input.size() - 1 - suffix] == m_shown[m_shown.size() - 1 - suffix])
    ++suffix;
  const QString head = input.left(prefix);
  const QString tail = input.right(suffix);
  const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
  const QString fitted =
      FittingStart(inserted, RoomFor(m_shown) - Cp949Length(head) - Cp949Length(tail));
  if (fitted.isEmpty()) {
    Beep();
    return Invalid;
  }
  input = head + fitted + tail;
  pos = int(prefix + fitted.size());
  return Acceptable;
}

QString EditValidator::Fitted(const QLineEdit& edit, const QString& inserted) const {
  if (!Cp949CanHold(inserted)) {
    Beep();  // refused whole
    return {};
  }
  if (m_byteLimit <= 0) return inserted;
  QString kept = edit.text();
  if (edit.hasSelectedText()) kept.remove(edit.selectionStart(), edit.selectionLength());
  const QString fitted = FittingStart(inserted, RoomFor(edit.text()) - Cp949Length(kept));
  if (fitted.isEmpty()) Beep();
  return fitted;
}

bool EditValidator::Paste(QLineEdit& edit, const QString& clip) {
  if (clip.isEmpty()) return false;  // the edit's own paste (it clears a selection)
  const QString fitted = Fitted(edit, clip);
  if (fitted.isEmpty()) return true;
  // A move of the caret closes the undo step before, as the edit's own
  // paste does, so that one undo takes back the paste alone.
  const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
  const int length = edit.hasSelectedText() ? edit.selectionLength() : 0;
  if (!edit.text().isEmpty()) edit.setCursorPosition(start == 0 ? int(edit.text().size()) : 0);
  if (length > 0)
    edit.setSelection(start, length);
  else
    edit.setCursorPosition(start);
  edit.insert(fitted);
  return true;
}

bool EditValidator::Drop(QLineEdit& edit, QDropEvent& drop) {
  const QMimeData* data = drop.mimeData();
  if (!data || !data->hasText() || edit.isReadOnly()) return false;
  const QString text = data->text();
  if (!Cp949CanHold(text)) {
    Beep();
    drop.ignore();
    return true;
  }
  if (m_byteLimit <= 0) return false;
  // The drop goes in at the pointer, the selection stays.
  const int room = RoomFor(edit.text()) - Cp949Length(edit.text());
  const QString fitted = FittingStart(text, room);
  if (fitted == text) return false;
  if (fitted.isEmpty()) {
    Beep();
    drop.ignore();
    return true;
  }
  QMimeData cut;
  cut.setText(fitted);
  QDropEvent copy(drop.position(), drop.possibleActions(), &cut, drop.buttons(), drop.modifiers());
  copy.setDropAction(drop.dropAction());
  m_forwarding = true;
  QCoreApplication::sendEvent(&edit, &copy);
  m_forwarding = false;
  drop.setDropAction(copy.dropAction());
  drop.setAccepted(copy.isAccepted());
  return true;
}

bool EditValidator::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit || edit->isReadOnly() || m_forwarding) return false;
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
    return Paste(*edit, QGuiApplication::clipboard()->text());
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
      QGuiApplication::clipboard()->supportsSelection()) {
    // The middle button pastes the selection of the window system at the
    // caret its press placed.
    edit->deselect();
    Paste(*edit, QGuiApplication::clipboard()->text(QClipboard::Selection));
    return true;
  }
  if (event->type() == QEvent::Drop) return Drop(*edit, *static_cast<QDropEvent*>(event));
  return false;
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
