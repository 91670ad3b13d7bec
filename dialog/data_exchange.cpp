/*
 * Moves values between a dialog's members and its controls, one helper call per field, in the
 * direction the DataExchange was built with. The value helpers look their control up through
 * PrepareCtrl, which also records it as the one Fail points at. DDV_MaxChars takes no id and works
 * on that recorded control, so it has to follow the DDX_Text it limits. Once Fail has run, the
 * remaining helpers return at their first line and leave their members as they were.
 */
#include "dialog/data_exchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <limits>

#include "dialog/check_box.h"
#include "dialog/check_state.h"
#include "dialog/combo_box.h"
#include "dialog/cp949.h"
#include "dialog/dialog.h"
#include "dialog/edit_validator.h"
#include "dialog/list_box.h"
#include "dialog/window_text.h"

namespace dlg {
namespace {

template <class Int>
void ExchangeInteger(DataExchange& dx, int id, Int& value) {
  if (dx.Failed()) return;
  QWidget* w = dx.PrepareCtrl(id);
  if (!w) return;
  if (!dx.m_bSaveAndValidate) {
    SetWindowTextIfChanged(w, QString::number(value));
    return;
  }
  // The limits come from the member's type: "40000" passes for an int but is refused for an
  // int16_t, which ends at 32767. A refused text leaves the member unchanged.
  const std::optional<long long> v = TextWholeNumberIn(
      WindowText(w), std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  if (!v) {
    dx.GetDialog().MessageBox(kPromptInteger, Mb::Ok | Mb::IconExclamation);
    dx.Fail();
    return;
  }
  value = static_cast<Int>(*v);
}

// Null for a combo without an edit field and for other widgets, so callers test the result.
QLineEdit* EditOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return nullptr;
}

}  // namespace

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_dialog(dialog) {}

QWidget* DataExchange::PrepareCtrl(int id) {
  // A missing control also resets m_last, so that a later Fail does not put the focus on the field
  // before it.
  m_last = m_dialog.GetDlgItem(id);
  if (!m_last)
    qWarning("dialog %d: data exchange with missing control %d", m_dialog.Template().id, id);
  return m_last;
}

void DataExchange::Fail() {
  m_failed = true;
  if (!m_last) return;
  m_last->setFocus(Qt::OtherFocusReason);
  if (QLineEdit* edit = EditOf(m_last)) edit->selectAll();
}

void DDX_Text(DataExchange& dx, int id, int& value) {
  ExchangeInteger(dx, id, value);
}
void DDX_Text(DataExchange& dx, int id, std::int16_t& value) {
  ExchangeInteger(dx, id, value);
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  QWidget* w = dx.PrepareCtrl(id);
  if (!w) return;
  // Reading takes the text at whatever length; a DDV_MaxChars after it judges the member, which by
  // then already holds the new text.
  if (dx.m_bSaveAndValidate)
    value = ToCp949(WindowText(w));
  else
    SetWindowTextIfChanged(w, FromCp949(value));
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxChars) {
  if (dx.Failed()) return;
  if (!dx.m_bSaveAndValidate) {
    if (QLineEdit* edit = EditOf(dx.LastControl())) EditValidatorOf(edit)->SetByteLimit(maxChars);
    return;
  }
  // The value is in code page 949, so size() counts bytes: five Hangul syllables of two bytes each
  // fill a limit of 10.
  if (int(value.size()) <= maxChars) return;
  std::string prompt = kPromptMaxChars;
  prompt.replace(prompt.find("%1"), 2, std::to_string(maxChars));
  dx.GetDialog().MessageBox(prompt, Mb::Ok | Mb::IconExclamation);
  dx.Fail();
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  QWidget* w = dx.PrepareCtrl(id);
  auto* check = qobject_cast<CheckBox*>(w);
  auto* button = qobject_cast<QAbstractButton*>(w);
  // A missing control ends here too, since qobject_cast gives null for null.
  if (!button) return;
  if (dx.m_bSaveAndValidate) {
    value = check ? check->GetCheck() : (button->isChecked() ? 1 : 0);
    return;
  }
  value = CheckState(value);  // the member is reset too
  if (check)
    check->SetCheck(value);
  else
    SetButtonChecked(button, value != 0);
}

// The index counts radios in template order: with value 1 in a group of three, radios 0 and 2 are
// cleared first, then radio 1 is checked. With -1 the last step checks nothing.
void DDX_Radio(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  if (!dx.PrepareCtrl(id)) return;
  const std::vector<QAbstractButton*> radios = dx.GetDialog().RadioGroupFrom(id);
  if (dx.m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < radios.size(); ++i) {
      if (radios[i]->isChecked()) {
        value = int(i);
        break;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < radios.size(); ++i)
    if (int(i) != value) SetButtonChecked(radios[i], false);
  if (value >= 0 && value < int(radios.size())) SetButtonChecked(radios[value], true);
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
  if (dx.Failed()) return;
  QWidget* w = dx.PrepareCtrl(id);
  if (auto* list = qobject_cast<ListBox*>(w)) {
    if (dx.m_bSaveAndValidate)
      index = list->GetCurSel();
    else
      list->SetCurSel(index);
  } else if (auto* other = qobject_cast<QListWidget*>(w)) {
    if (dx.m_bSaveAndValidate) {
      // Goes by the selection, because a list can have a current row that is not selected.
      const auto selected = other->selectedItems();
      index = selected.isEmpty() ? -1 : other->row(selected.first());
    } else {
      // Keeps the list from signalling a change that the program itself makes.
      const QSignalBlocker quiet(other);
      other->setCurrentRow(index >= 0 && index < other->count() ? index : -1);
      if (index < 0 || index >= other->count()) other->clearSelection();
    }
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  if (dx.Failed()) return;
  auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
  if (!combo) return;
  if (dx.m_bSaveAndValidate)
    index = combo->currentIndex();
  else
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
  if (!combo) return;
  if (dx.m_bSaveAndValidate) {
    value = ToCp949(WindowText(combo));
    return;
  }
  const QString text = FromCp949(value);
  const int found = FindItemWithPrefix(*combo, -1, text);
  // The match may be on the beginning only, so the edit field gets the item's whole text: "Sma"
  // shows as "Small". Without a match or an edit field the combo stays as it is.
  if (found >= 0) {
    combo->setCurrentIndex(found);
    if (combo->lineEdit()) SetWindowTextIfChanged(combo, combo->itemText(found));
  } else if (combo->lineEdit()) {
    SetWindowTextIfChanged(combo, text);
  }
}

void DDX_Control(DataExchange& dx, int id, QWidget& control) {
  if (dx.Failed()) return;
  // Belongs before other helpers of the same id: binding deletes the widget made from the
  // template, which m_last could still point at.
  if (dx.GetDialog().GetDlgItem(id) != &control) dx.GetDialog().SubclassDlgItem(id, &control);
}

}  // namespace dlg
