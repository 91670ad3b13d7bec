// The keyboard paths of a dialog: Tab and Shift+Tab through the tab stops in
// template order, and the arrow keys inside a group of radio buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <algorithm>

#include "dialog.h"

namespace dlg {
namespace {

bool Usable(const QWidget* w) {
  return w->isEnabled() && w->isVisibleTo(w->window());
}

// The dialog or page whose control `w` is (or lies in).
const Dialog* OwnerOf(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* d = qobject_cast<const Dialog*>(p)) return d;
  return nullptr;
}

// A control holds the focus when it or one of its own parts has it; a page
// shown inside the control is not one of its parts.
bool Holds(const QWidget* member, const QWidget* focus) {
  if (!focus) return false;
  return member == focus || (member->isAncestorOf(focus) && OwnerOf(focus) == OwnerOf(member));
}

// What takes the focus for a control: itself, or the part of it that takes
// the keys (the tab control's row of tabs).
QWidget* FocusTarget(QWidget* control) {
  if ((control->focusPolicy() & Qt::TabFocus) || control->focusProxy()) return control;
  for (QWidget* part : control->findChildren<QWidget*>())
    if ((part->focusPolicy() & Qt::TabFocus) && Usable(part) && OwnerOf(part) == OwnerOf(control))
      return part;
  return nullptr;
}

QWidget* EntryOf(const std::vector<QWidget*>& stop) {
  // A group of radio buttons is entered at its checked button.
  for (QWidget* w : stop)
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->isChecked()) return radio;
  return stop.size() == 1 ? FocusTarget(stop.front()) : stop.front();
}

}  // namespace

const Dialog::Control* Dialog::ControlOf(const QWidget* widget) const {
  for (const Control& c : m_controls)
    if (c.widget == widget) return &c;
  return nullptr;
}

void Dialog::CollectTabStops(std::vector<TabStop>& stops) const {
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    const Control& c = m_controls[i];
    if (qobject_cast<QRadioButton*>(c.widget)) {
      // The radios of one group are one stop, whatever their own styles.
      TabStop radios;
      std::size_t j = i;
      for (; j < m_controls.size() && m_controls[j].group == c.group &&
             qobject_cast<QRadioButton*>(m_controls[j].widget);
           ++j) {
        if (Usable(m_controls[j].widget)) radios.push_back(m_controls[j].widget);
      }
      if (!radios.empty()) stops.push_back(radios);
      i = j - 1;
      continue;
    }
    if ((c.style & Style::TabStop) && Usable(c.widget) && FocusTarget(c.widget))
      stops.push_back({c.widget});
    // A child page shown inside this control follows it.
    for (Dialog* page : c.widget->findChildren<Dialog*>(Qt::FindDirectChildrenOnly))
      if (page->m_created && Usable(page)) page->CollectTabStops(stops);
  }
}

bool Dialog::focusNextPrevChild(bool next) {
  if (!isWindow()) {
    // A page's keys are the traversal of the dialog that holds it.
    if (auto* top = qobject_cast<Dialog*>(window())) return top->MoveTabFocus(next);
    return QDialog::focusNextPrevChild(next);
  }
  return MoveTabFocus(next);
}

bool Dialog::MoveTabFocus(bool next) {
  // Qt moves the focus on when a focused control is hidden; while the
  // controls are being taken down some of them are gone already.
  if (m_destroying) return false;
  std::vector<TabStop> stops;
  CollectTabStops(stops);
  if (stops.empty()) return false;
  const QWidget* focus = QApplication::focusWidget();
  const int n = int(stops.size());
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i)
    for (const QWidget* member : stops[i])
      if (Holds(member, focus)) at = i;
  const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  EntryOf(stops[to])->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool Dialog::MoveInRadioGroup(QAbstractButton* from, bool forward) {
  const Control* own = ControlOf(from);
  if (!own) return false;
  std::vector<QAbstractButton*> radios;
  for (const Control& c : m_controls) {
    if (c.group != own->group) continue;
    auto* radio = qobject_cast<QRadioButton*>(c.widget);
    if (radio && (radio == from || Usable(radio))) radios.push_back(radio);
  }
  const auto it = std::find(radios.begin(), radios.end(), from);
  if (radios.size() < 2 || it == radios.end()) return true;  // nowhere to go
  const std::size_t n = radios.size();
  const std::size_t at = std::size_t(it - radios.begin());
  QAbstractButton* target = radios[(at + (forward ? 1 : n - 1)) % n];
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // An auto radio button that the keyboard reaches is checked, as a click
  // checks it, and tells its dialog once.
  if (!target->isChecked()) target->click();
  return true;
}

}  // namespace dlg
