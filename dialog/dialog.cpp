/*
 * Builds a window from a DialogTemplate and runs it, modally through DoModal or as a modeless
 * window or child page through Create. Both call BuildWindow, which makes and wires the controls
 * before OnInitDialog, and DestroyWindow takes them down so that the object can be opened again.
 * Most control signals pass through SendNotify to OnCommand, which runs the handler set with Bind
 * or falls back to OnOK and OnCancel. SendNotify drops them while the window is being built or
 * destroyed and while UpdateData runs, so the order in which m_created, m_destroying and
 * m_lockNotify change matters.
 */
#include "dialog.h"

#include "accessibility.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "check_box.h"
#include "combo_box.h"
#include "control_factory.h"
#include "cp949.h"
#include "data_exchange.h"
#include "dialog_units.h"
#include "edit_validator.h"
#include "face_substitutions.h"
#include "list_box.h"
#include "tab_control.h"
#include "test_seam.h"
#include "trackbar.h"
#include "up_down.h"
#include "window_text.h"

namespace dlg {
namespace {

// A QPointer becomes null by itself when the window is deleted, so DoModal does not pick up a dead
// owner.
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}

// Caption and SysMenu without MinimizeBox, for example, give a title bar with a close button and
// no minimise button.
Qt::WindowFlags TopLevelFlags(std::uint32_t style) {
  // A dialog with its own task-bar button is a plain window to the window system.
  Qt::WindowFlags flags = (style & DialogStyle::AppWindow) ? Qt::Window : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint;  // only the boxes the template asks for
  if (style & DialogStyle::Caption) flags |= Qt::WindowTitleHint;
  if (style & DialogStyle::SysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

}  // namespace

// The template is kept by address and must outlive the dialog. The owner is only remembered here;
// DoModal makes it the parent.
Dialog::Dialog(const DialogTemplate& tmpl, QWidget* owner)
    : QDialog(nullptr), m_template(&tmpl), m_owner(owner) {}

// The members of a derived class are already gone at this point, so handlers that use them must
// not run. DestroyWindow raises m_destroying, which makes SendNotify drop what the dying controls
// emit.
Dialog::~Dialog() {
  // Tear the controls down while this object is still whole: a control that
  // signals while it dies must not reach a half-destroyed dialog.
  if (m_created) Dialog::DestroyWindow();
  if (MainWindow() == this) MainWindow() = nullptr;
}

void Dialog::SetMainWnd(QWidget* window) {
  MainWindow() = window;
}
QWidget* Dialog::MainWnd() {
  return MainWindow();
}

// --- Windows -----------------------------------------------------------------

bool Dialog::BuildWindow() {
  if (m_created) return false;
  const QFont font = DialogFont(m_template->fontFace, m_template->fontPointSize);
  // Set before BuildControls, which passes font() on to each control.
  setFont(font);
  setWindowTitle(QString::fromUtf8(m_template->caption));
  setFixedSize(DuToPixelX(m_template->cx), DuToPixelY(m_template->cy));
  BuildControls();
  // Set after the controls are built, so that signals from their setup are dropped, and before
  // OnInitDialog, whose UpdateData refuses to work on a dialog that is not created.
  m_created = true;
  // Reset before OnInitDialog, so that an EndDialog called from there is kept and DoModal can see
  // it. IDCANCEL is the result when the modal loop ends without EndDialog.
  m_ended = false;
  m_result = IDCANCEL;
  // True from OnInitDialog: the platform gives the focus to the first tab-stop
  // control. Pages (children) leave the focus to the window that holds them.
  if (OnInitDialog() && isWindow()) FocusFirstTabStop();
  return true;
}

void Dialog::FocusFirstTabStop() {
  for (const Control& c : m_controls) {
    // Tests isHidden and not isVisible: before the dialog is shown none of its controls is
    // visible, and the search would find nothing.
    if (!(c.style & Style::TabStop) || c.widget->isHidden() || !c.widget->isEnabled()) continue;
    c.widget->setFocus(Qt::TabFocusReason);  // taken up when the window is activated
    return;
  }
}

void Dialog::BuildControls() {
  InstallAccessibleInterfaces();
  int group = 0;
  const std::vector<ControlTemplate>& controls = m_template->controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& c = controls[i];
    // The first control is in group 0 with or without the style. With Group on controls 0 and 3 of
    // five, the numbers are 0, 0, 0, 1, 1.
    if (i > 0 && (c.style & Style::Group)) ++group;
    QWidget* w = CreateControl(c, this, font());
    // The final true marks the widget as owned: DestroyWindow deletes it, unless SubclassDlgItem
    // has put a caller's widget in its place.
    m_controls.push_back({c.id, c.kind, c.style, group, w, true});
  }
  SetupRadioGroups();
  // An up-down with the auto-buddy style takes the control before it.
  for (std::size_t i = 1; i < m_controls.size(); ++i) {
    // The cast to UpDown relies on CreateControl making that class for this kind. An up-down that
    // does not follow a line edit gets no buddy here.
    if (m_controls[i].kind != Kind::UpDown || !(m_controls[i].style & Style::AutoBuddy)) continue;
    if (auto* buddy = qobject_cast<QLineEdit*>(m_controls[i - 1].widget))
      static_cast<UpDown*>(m_controls[i].widget)->SetBuddy(buddy);
  }
  // Of overlapping siblings the earlier template control lies on top.
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) it->widget->raise();
  for (const Control& c : m_controls) WireControl(c.id, c.widget);
  ExposeToAssistiveTechnology(this);
}

void Dialog::SetupRadioGroups() {
  // The platform groups radios from a group-start control to the next one;
  // Qt would group all radios of one parent.
  std::map<int, QButtonGroup*> groups;
  for (const Control& c : m_controls) {
    auto* radio = qobject_cast<QRadioButton*>(c.widget);
    if (!radio) continue;
    // A reference into the map: the first radio of a group finds null there and stores the new
    // button group for those after it.
    QButtonGroup*& g = groups[c.group];
    if (!g) {
      g = new QButtonGroup(this);
      g->setExclusive(true);
      m_radioGroups.push_back(g);
    }
    // Auto-exclusivity works across all radios of one parent and would cut through these groups,
    // so the button group alone keeps one radio checked.
    radio->setAutoExclusive(false);
    g->addButton(radio);
  }
}

// Connects a control according to its type. The lambdas carry the template id, so a replacement
// from SubclassDlgItem reports under the same id as the control it replaced.
void Dialog::WireControl(int id, QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Qt emits clicked for the user and for click(), but not for setChecked, so checking a button
    // from the program sends no notification.
    connect(b, &QAbstractButton::clicked, this, [this, id] { SendNotify(id, Notify::Clicked); });
    if (qobject_cast<QRadioButton*>(b)) b->installEventFilter(this);  // arrow keys
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    connect(e, &QLineEdit::textChanged, this, [this, id, e] {
      // For an edit, textChanged also reports text set by the program; during an exchange it is
      // the lock in SendNotify that holds this back.
      if (EditValidator::TakeRefused(e)) return;
      SendNotify(id, Notify::EditUpdate);
      SendNotify(id, Notify::EditChange);
    });
    e->installEventFilter(this);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A plain combo uses activated, which Qt emits for a choice by the user and not for
    // setCurrentIndex.
    if (auto* ours = qobject_cast<ComboBox*>(c))
      connect(ours, &ComboBox::SelChanged, this, [this, id] { SendNotify(id, Notify::SelChange); });
    else
      connect(c, &QComboBox::activated, this, [this, id] { SendNotify(id, Notify::SelChange); });
    if (c->lineEdit()) {
      // Only typing counts here: textEdited is not emitted when the program sets the text.
      connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, id] {
        SendNotify(id, Notify::ComboEditUpdate);
        SendNotify(id, Notify::ComboEditChange);
      });
    }
  } else if (auto* l = qobject_cast<ListBox*>(w)) {
    connect(l, &ListBox::SelChanged, this, [this, id] { SendNotify(id, Notify::SelChange); });
    connect(l, &ListBox::DblClicked, this, [this, id] { SendNotify(id, Notify::DblClk); });
  } else if (auto* t = qobject_cast<TabControl*>(w)) {
    connect(t, &TabControl::SelChanged, this, [this, id] { SendNotify(id, Notify::SelChange); });
  } else if (auto* s = qobject_cast<Trackbar*>(w)) {
    connect(s, &Trackbar::Scrolled, this, [this, s](int code, int pos) {
      // Scrolling goes straight to OnHScroll or OnVScroll without SendNotify, so teardown has to
      // be tested here as well.
      if (m_destroying) return;
      if (s->orientation() == Qt::Horizontal)
        OnHScroll(code, pos, s);
      else
        OnVScroll(code, pos, s);
    });
  }
}

// Returns the code given to EndDialog, or -1 at once when the window already exists.
int Dialog::DoModal() {
  if (m_created) return -1;
  QWidget* owner = m_owner;
  // The main window can itself be a dialog run this way, and it cannot be its own owner.
  if (!owner && MainWnd() != this) owner = MainWnd();
  setParent(owner, TopLevelFlags(m_template->style));
  // Has to be set while the window is hidden, since Qt applies a change of modality only at the
  // next show.
  setWindowModality(Qt::ApplicationModal);
  BuildWindow();
  CentreWindow();
  // OnInitDialog may already have ended the dialog; then it is never shown and its result is
  // returned directly.
  if (!m_ended) {
    // A prepared answer takes the place of the event loop: its action works on the shown dialog,
    // and its result counts only if the action did not end the dialog itself.
    if (std::optional<TestSeam::ModalAnswer> answer = TestSeam::TakeModalAnswer()) {
      show();
      if (answer->action) answer->action(*this);
      if (!m_ended) EndDialog(answer->result);
      hide();
    } else {
      // Tells EndDialog that there is a loop to leave.
      m_inModalLoop = true;
      exec();
      m_inModalLoop = false;
    }
  }
  const int result = m_result;
  TestSeam::RecordDialog({m_template->id, QString::fromUtf8(m_template->caption), result});
  // The controls are gone when DoModal returns, so a caller reads the entries from the members
  // that UpdateData(true) filled.
  DestroyWindow();
  setParent(nullptr, windowFlags());  // the owner must not delete this object
  return result;
}

bool Dialog::Create(QWidget* parent) {
  if (m_created) return false;
  // With a parent the dialog becomes a child page inside it; without one it is a window of its
  // own, with the frame its style asks for.
  if (parent)
    setParent(parent, Qt::Widget);
  else
    setParent(nullptr, TopLevelFlags(m_template->style));
  // An explicit hide, so that showing the parent does not bring the page up with it.
  setVisible(false);
  BuildWindow();
  move(0, 0);
  if (m_template->style & DialogStyle::Visible) show();
  return true;
}

// Takes the window down but keeps the object, which Create or DoModal can then build again.
// Returns false when there is nothing to destroy.
bool Dialog::DestroyWindow() {
  if (!m_created) return false;
  // Raised before anything is touched: from here on, dying controls send no notifications and
  // hiding does not reach OnShowWindow.
  m_destroying = true;
  // Pages inside this dialog go first, each through its own DestroyWindow.
  for (Dialog* page : findChildren<Dialog*>()) {
    // The list also holds pages nested in other pages; one that its own parent page has already
    // taken down is no longer created and is passed over.
    if (page->m_created && !page->m_destroying) page->DestroyWindow();
  }
  for (Control& c : m_controls) {
    if (c.owned) {
      delete c.widget;
    } else {
      // A widget bound through SubclassDlgItem belongs to the caller. Without a parent it is not
      // deleted along with the dialog.
      c.widget->hide();
      c.widget->setParent(nullptr);
    }
  }
  m_controls.clear();
  qDeleteAll(m_radioGroups);
  m_radioGroups.clear();
  if (!isWindow()) {
    hide();
    // Releases a page from its holder, which would otherwise delete it as a child.
    setParent(nullptr);
  }
  m_created = false;
  m_destroying = false;
  return true;
}

// Leaves the controls alone, because the call often comes from a handler that one of them
// triggered. Outside the modal loop only the flag and the result are stored; a modeless dialog
// stays open until it is hidden or destroyed.
void Dialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
  if (m_inModalLoop) QDialog::done(result);
}

void Dialog::CentreWindow() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  // Client area over the owner's client area: frames are not known before
  // the window is shown, and equal frames centre alike.
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area = owner ? owner->geometry() : available;
  // An owner from x 100 to 900 has its centre at 500; a dialog 301 wide moves back by 150 and
  // starts at 350, with 250 pixels free on either side.
  QPoint topLeft = area.center() - QPoint((width() - 1) / 2, (height() - 1) / 2);
  if (!available.isEmpty()) {
    // Stay on the screen, as the platform's centring does.
    topLeft.setX(std::clamp(topLeft.x(), available.left(),
                            std::max(available.left(), available.right() - width() + 1)));
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires. A dialog 1100 high on a screen from 0 to 999 would give -100; with both bounds at
    // 0 it starts at the top edge.
    topLeft.setY(std::clamp(topLeft.y(), available.top(),
                            std::max(available.top(), available.bottom() - height() + 1)));
  }
  setGeometry(QRect(topLeft, size()));
}

// --- Controls ------------------------------------------------------------------

const Dialog::Control* Dialog::FindControl(int id) const {
  if (id == -1) return nullptr;  // statics without id are not addressable
  // When an id occurs twice, the control that comes first in the template is found.
  for (const Control& c : m_controls)
    if (c.id == id) return &c;
  return nullptr;
}

QWidget* Dialog::GetDlgItem(int id) const {
  const Control* c = FindControl(id);
  return c ? c->widget : nullptr;
}

QAbstractButton* Dialog::GetButton(int id) const {
  return GetDlgItemAs<QAbstractButton>(id);
}
QPushButton* Dialog::GetPushButton(int id) const {
  return GetDlgItemAs<QPushButton>(id);
}
CheckBox* Dialog::GetCheckBox(int id) const {
  return GetDlgItemAs<CheckBox>(id);
}
QLineEdit* Dialog::GetEdit(int id) const {
  return GetDlgItemAs<QLineEdit>(id);
}
ComboBox* Dialog::GetComboBox(int id) const {
  return GetDlgItemAs<ComboBox>(id);
}
ListBox* Dialog::GetListBox(int id) const {
  return GetDlgItemAs<ListBox>(id);
}
TabControl* Dialog::GetTabControl(int id) const {
  return GetDlgItemAs<TabControl>(id);
}
Trackbar* Dialog::GetTrackbar(int id) const {
  return GetDlgItemAs<Trackbar>(id);
}
UpDown* Dialog::GetUpDown(int id) const {
  return GetDlgItemAs<UpDown>(id);
}
QLabel* Dialog::GetStatic(int id) const {
  return GetDlgItemAs<QLabel>(id);
}

// The result -1 stands both for a widget that is not a control of this dialog and for a static
// without id.
int Dialog::GetDlgCtrlID(const QWidget* control) const {
  for (const Control& c : m_controls)
    if (c.widget == control) return c.id;
  return -1;
}

void Dialog::EnableDlgItem(int id, bool enable) {
  if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void Dialog::ShowDlgItem(int id, bool show) {
  if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

std::string Dialog::GetDlgItemText(int id) const {
  const QWidget* w = GetDlgItem(id);
  // An unknown id reads like an empty control.
  return w ? ToCp949(WindowText(w)) : std::string();
}

void Dialog::SetDlgItemText(int id, std::string_view text) {
  const Control* c = FindControl(id);
  if (!c) return;
  const QString t = FromCp949(text);
  // Edits take the program's text through their validator. For other controls the NoPrefix style
  // decides whether "&" is handled as a prefix mark.
  if (auto* e = qobject_cast<QLineEdit*>(c->widget)) {
    EditValidator::SetProgramText(e, t);
    return;
  }
  SetWindowTextIfChanged(c->widget, t, !(c->style & Style::NoPrefix));
}

// The CheckBox is tried first because it can report the third state, 2; another button gives 0 or
// 1, and an unknown id 0.
int Dialog::IsDlgButtonChecked(int id) const {
  if (auto* check = GetCheckBox(id)) return check->GetCheck();
  if (auto* b = GetButton(id)) return b->isChecked() ? 1 : 0;
  return 0;
}

void Dialog::CheckDlgButton(int id, int state) {
  if (auto* check = GetCheckBox(id)) {
    check->SetCheck(state);
  } else if (auto* b = GetButton(id)) {
    SetButtonChecked(b, state != 0);
  }
}

// Works on the range of ids, not on the radio group: with 10, 12 and 11, radio 11 is checked and
// radios 10 and 12 are cleared. Other controls in the range are left alone.
void Dialog::CheckRadioButton(int first, int last, int check) {
  for (const Control& c : m_controls) {
    if (c.id < first || c.id > last) continue;
    if (auto* radio = qobject_cast<QRadioButton*>(c.widget)) SetButtonChecked(radio, c.id == check);
  }
}

void Dialog::SelectAllText(int id) {
  QWidget* w = GetDlgItem(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->selectAll();
  } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
    c->lineEdit()->selectAll();
  }
}

// Puts a widget of the caller in the place of control `id`, with the old one's geometry, state and
// stacking, and returns it; null when the id is unknown or the replacement is null. The caller
// keeps ownership, and pointers to a control made from the template are invalid afterwards.
QWidget* Dialog::SubclassDlgItem(int id, QWidget* replacement) {
  auto it = std::find_if(m_controls.begin(), m_controls.end(),
                         [id](const Control& c) { return c.id == id && id != -1; });
  if (it == m_controls.end() || !replacement) return nullptr;
  QWidget* old = it->widget;
  if (old == replacement) return replacement;
  replacement->setParent(old->parentWidget());
  replacement->setGeometry(old->geometry());
  replacement->setObjectName(old->objectName());
  replacement->setAccessibleName(old->accessibleName());
  replacement->setEnabled(old->isEnabled());
  replacement->setFocusPolicy(old->focusPolicy());
  auto* oldFrame = qobject_cast<QFrame*>(old);
  auto* newFrame = qobject_cast<QFrame*>(replacement);
  if (oldFrame && newFrame) {
    newFrame->setFrameStyle(oldFrame->frameStyle());
    newFrame->setLineWidth(oldFrame->lineWidth());
  }
  auto* oldCombo = qobject_cast<QComboBox*>(old);
  auto* newCombo = qobject_cast<QComboBox*>(replacement);
  // Items are copied only into an empty combo, so a list the caller has already filled stays as it
  // is.
  if (oldCombo && newCombo && newCombo->count() == 0) {
    for (int i = 0; i < oldCombo->count(); ++i) newCombo->addItem(oldCombo->itemText(i));
    newCombo->setCurrentIndex(oldCombo->currentIndex());
    newCombo->setMaxVisibleItems(oldCombo->maxVisibleItems());
  }
  // A combo of the layer keeps the template's list room and the box's style.
  auto* oldOurs = qobject_cast<ComboBox*>(old);
  auto* newOurs = qobject_cast<ComboBox*>(replacement);
  if (oldOurs && newOurs) {
    newOurs->SetListRoom(oldOurs->ListRoom());
    if (newOurs->style() != oldOurs->style()) newOurs->setStyle(oldOurs->style());
  }
  // The static that labelled the old control labels its replacement.
  for (QLabel* label : old->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == old) label->setBuddy(replacement);
  // Needs the old widget still in place: setParent puts the replacement on top of its siblings,
  // and this moves it back to the old position.
  replacement->stackUnder(old);
  // Reparenting hides a widget, so it is shown again unless the old one was hidden on purpose.
  // isVisible would be false for every control before the dialog is shown.
  replacement->setVisible(!old->isHidden());
  // When the control was already replaced once, the old widget is the caller's too and is released
  // instead of deleted.
  if (it->owned) {
    delete old;
  } else {
    old->hide();
    old->setParent(nullptr);
  }
  it->widget = replacement;
  it->owned = false;
  // The connections of the old widget do not carry over to the new one.
  WireControl(id, replacement);
  return replacement;
}

std::vector<QAbstractButton*> Dialog::RadioGroupFrom(int id) const {
  std::vector<QAbstractButton*> radios;
  auto it = std::find_if(m_controls.begin(), m_controls.end(),
                         [id](const Control& c) { return c.id == id; });
  for (auto c = it; c != m_controls.end(); ++c) {
    // The Group style of the starting control itself does not end the walk. Controls other than
    // radios are skipped, and an unknown id gives an empty list.
    if (c != it && (c->style & Style::Group)) break;
    if (auto* radio = qobject_cast<QRadioButton*>(c->widget)) radios.push_back(radio);
  }
  return radios;
}

QPushButton* Dialog::DefaultButton() const {
  // A push button with the focus is the default one while it has it.
  QWidget* focus = focusWidget();
  for (const Control& c : m_controls)
    if (c.widget == focus)
      if (auto* b = qobject_cast<QPushButton*>(c.widget)) return b;
  for (const Control& c : m_controls)
    if (auto* b = qobject_cast<QPushButton*>(c.widget); b && b->isDefault()) return b;
  return nullptr;
}

// --- Data exchange ---------------------------------------------------------------

bool Dialog::UpdateData(bool saveAndValidate) {
  if (!m_created) return false;
  // A counter and not a flag, so that an exchange started inside another does not unlock
  // notifications when it ends.
  ++m_lockNotify;
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  --m_lockNotify;
  return !dx.Failed();
}

void Dialog::DoDataExchange(DataExchange&) {}

// --- Message map -----------------------------------------------------------------

void Dialog::Bind(int id, Notify code, Handler handler) {
  // A second Bind for the same id and code replaces the first handler.
  m_handlers[{id, code}] = std::move(handler);
}

void Dialog::SendNotify(int id, Notify code) {
  if (m_lockNotify > 0 || m_destroying || !m_created) return;
  OnCommand(id, code);
}

bool Dialog::OnCommand(int id, Notify code) {
  auto it = m_handlers.find({id, code});
  // A bound handler comes before the defaults: binding Clicked on IDOK means that OnOK runs only
  // if the handler calls it.
  if (it != m_handlers.end()) {
    const Handler handler = it->second;  // a handler may rebind itself
    handler();
    return true;
  }
  if (code == Notify::Clicked && id == IDOK) {
    OnOK();
    return true;
  }
  if (code == Notify::Clicked && id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

int Dialog::MessageBox(std::string_view cp949Text, unsigned type) {
  return dlg::MessageBox(this, cp949Text, type);
}

// An override that does not call this has to run UpdateData(false) itself to show the members.
// Returning false keeps BuildWindow from setting the focus.
bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // After a refused field the dialog stays open, with the focus where Fail has put it.
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() {
  EndDialog(IDCANCEL);
}
void Dialog::OnClose() {
  OnCancel();
}
void Dialog::OnHScroll(int, int, QWidget*) {}
void Dialog::OnVScroll(int, int, QWidget*) {}
void Dialog::OnShowWindow(bool) {}

// --- Events ----------------------------------------------------------------------

void Dialog::setVisible(bool visible) {
  // isHidden reflects the dialog's own state, whereas isVisible also depends on the parent.
  // Comparing before and after means that OnShowWindow is called only for a real change.
  const bool wasHidden = isHidden();
  QDialog::setVisible(visible);
  if (m_created && !m_destroying && wasHidden != isHidden()) OnShowWindow(!isHidden());
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  // Enter on the numeric keypad carries the keypad modifier, which must not count as a held key.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    if (QPushButton* b = DefaultButton()) {
      // A disabled or hidden default button still uses up the key; nothing else is pressed in its
      // place.
      if (b->isEnabled() && b->isVisible()) b->click();
    } else {
      SendNotify(IDOK, Notify::Clicked);
    }
    event->accept();
    return;
  }
  if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
    // Sent even when the template has no control with this id, so Escape reaches OnCancel in such
    // dialogs too.
    SendNotify(IDCANCEL, Notify::Clicked);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);  // not QDialog's: its Enter and Escape differ
}

void Dialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Brings a window back that was minimised although its template has no minimise box.
  if (event->type() != QEvent::WindowStateChange || !isWindow() || !isMinimized()) return;
  if (m_template->style & DialogStyle::MinimizeBox) return;
  // After the window system's own handling of the change, not inside it.
  QTimer::singleShot(0, this, [this] {
    // Tested again because the window may have been restored or hidden before the timer fired.
    if (!isMinimized() || !isVisible()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  });
}

void Dialog::contextMenuEvent(QContextMenuEvent* event) {
  // An ignored event goes on to the parent widget, and QDialog's own handling of it is left out.
  event->ignore();
}

void Dialog::closeEvent(QCloseEvent* event) {
  // Once the dialog has ended a close just goes through, so that OnClose does not run a second
  // time.
  if (m_ended || !m_created) {
    event->accept();
    return;
  }
  event->ignore();  // the dialog ends through EndDialog, if OnClose wants it
  OnClose();
}

// Watches the line edits for focus and the radios for arrow keys, as set up in WireControl. A
// focus event is only reported and still reaches the edit.
bool Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    const int id = GetDlgCtrlID(static_cast<QWidget*>(watched));
    if (id != -1) SendNotify(id, Notify::SetFocus);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* radio = qobject_cast<QRadioButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows pressed together with Shift, Ctrl or Alt keep Qt's own handling.
    if (radio && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
          return MoveInRadioGroup(radio, false);
        case Qt::Key_Down:
        case Qt::Key_Right:
          return MoveInRadioGroup(radio, true);
        default:
          break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace dlg
