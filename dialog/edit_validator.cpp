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

// How many characters `a` and `b` share at their start, and at their end
// after the first `prefix`: what a change kept around the part it inserted.
qsizetype CommonPrefix(const QString& a, const QString& b) {
  const qsizetype shortest = std::min(a.size(), b.size());
  qsizetype n = 0;
  while (n < shortest && a[n] == b[n]) ++n;
  return n;
}
qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype prefix) {
  const qsizetype shortest = std::min(a.size(), b.size());
  qsizetype n = 0;
  while (n < shortest - prefix && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

// A single-line edit takes a pasted or dropped text up to its first line
// break, as the platform's edits do.
QString FirstLine(const QString& text) {
  const auto end =
      std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  return text.left(end - text.begin());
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
  if (FirstLine(input).size() != input.size()) {
    // A line break that came another way (the context menu's Paste): the
    // inserted text ends before it.
    const qsizetype prefix = CommonPrefix(input, m_shown);
    const qsizetype suffix = CommonSuffix(input, m_shown, prefix);
    const QString inserted = FirstLine(input.mid(prefix, input.size() - prefix - suffix));
    input = input.left(prefix) + inserted + input.right(suffix);
    pos = int(prefix + inserted.size());
    if (input == m_shown) return Acceptable;
  }
  if (!Cp949CanHold(input)) {
    // Stored, such a character would silently become "?".
    Beep();
    return Invalid;
  }
  if (m_byteLimit <= 0 || Cp949Length(input) <= RoomFor(m_shown)) return Acceptable;
  // Whatever path brought the change (a middle-button paste, an input
  // method, the accessibility interface), what it inserted is cut to fit.
  const qsizetype prefix = CommonPrefix(input, m_shown);
  const qsizetype suffix = CommonSuffix(input, m_shown, prefix);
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

bool EditValidator::Paste(QLineEdit& edit, const QString& whole) {
  if (whole.isEmpty()) return false;  // the edit's own paste (it clears a selection)
  const QString clip = FirstLine(whole);
  if (clip.isEmpty()) {
    // An empty first line replaces the selection as an empty clipboard does.
    if (edit.hasSelectedText()) edit.insert(QString());
    return true;
  }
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
  const QString whole = data->text();
  const QString text = FirstLine(whole);
  if (!Cp949CanHold(text)) {
    Beep();
    drop.ignore();
    return true;
  }
  // The drop goes in at the pointer, the selection stays.
  const QString fitted =
      m_byteLimit <= 0 ? text : FittingStart(text, RoomFor(edit.text()) - Cp949Length(edit.text()));
  if (fitted == whole) return false;
  if (fitted.isEmpty()) {
    if (!text.isEmpty()) Beep();  // no room; an empty first line is no refusal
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
