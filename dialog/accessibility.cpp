#include "dialog/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <vector>

#include "dialog/combo_box.h"
#include "dialog/control_factory.h"
#include "dialog/dialog.h"
#include "dialog/tab_control.h"
#include "dialog/up_down.h"
#include "dialog/window_text.h"

namespace dlg {
namespace {

bool ExplicitlyHidden(const QWidget* w) {
  return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// The rectangle of `w` in the coordinates of its window.
QRect WindowRect(const QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Whether `upper` is painted above `lower`: at their common ancestor, the
// branch that holds `upper` comes later among its children.
bool StackedAbove(const QWidget* upper, const QWidget* lower) {
  for (const QWidget* a = upper; a; a = a->parentWidget()) {
    for (const QWidget* b = lower; b; b = b->parentWidget()) {
      if (a->parentWidget() != b->parentWidget() || !a->parentWidget()) continue;
      const QObjectList& siblings = a->parentWidget()->children();
      return siblings.indexOf(const_cast<QWidget*>(a)) > siblings.indexOf(const_cast<QWidget*>(b));
    }
  }
  return false;
}

bool Covers(const QWidget* cover, const QWidget* control) {
  if (cover == control || qobject_cast<const QGroupBox*>(cover) || cover->isWindow()) return false;
  if (cover->isAncestorOf(control) || control->isAncestorOf(cover)) return false;
  if (!cover->isVisibleTo(cover->window())) return false;  // a hidden page's, or hidden
  return WindowRect(cover).contains(WindowRect(control)) && StackedAbove(cover, control);
}

// The controls a window's dialogs hold: children of dialogs of this layer
// (the pages' controls lie below the main dialog's own).
bool CoveredInWindow(const QWidget* control) {
  const QWidget* window = control->window();
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!qobject_cast<const Dialog*>(w->parentWidget())) continue;
    if (Covers(w, control)) return true;
  }
  return false;
}

// The innermost group box among the siblings of `w` whose frame holds it.
const QGroupBox* GroupOf(const QWidget* w) {
  const QGroupBox* best = nullptr;
  const QWidget* parent = w->parentWidget();
  if (!parent) return nullptr;
  for (QObject* o : parent->children()) {
    auto* g = qobject_cast<const QGroupBox*>(o);
    if (!g || g == w || !g->geometry().contains(w->geometry())) continue;
    if (!best || best->geometry().contains(g->geometry())) best = g;
  }
  return best;
}

// What stands as a group box's title: the box itself when it has one; for one
// without, a check box lying on its top edge (the group's title in effect).
const QWidget* GroupTitleWidget(const QGroupBox* g) {
  if (!g->title().isEmpty()) return g;
  const QRect frame = g->geometry();
  for (QObject* o : g->parentWidget()->children()) {
    auto* b = qobject_cast<const QAbstractButton*>(o);
    if (!b || ExplicitlyHidden(b) || b->text().isEmpty()) continue;
    const QRect r = b->geometry();
    if (r.top() <= frame.top() + 2 && r.bottom() >= frame.top() && frame.left() <= r.left() &&
        r.right() <= frame.right())
      return b;
  }
  return nullptr;
}

// The statics beside `control` in the same group box.
std::vector<const QLabel*> StaticsBeside(const QWidget* control) {
  std::vector<const QLabel*> labels;
  const QGroupBox* group = GroupOf(control);
  for (QObject* o : control->parentWidget()->children()) {
    auto* l = qobject_cast<const QLabel*>(o);
    if (!l || ExplicitlyHidden(l) || l->text().isEmpty() || GroupOf(l) != group) continue;
    labels.push_back(l);
  }
  return labels;
}

bool OverlapsVertically(const QRect& a, const QRect& b) {
  return a.top() <= b.bottom() && b.top() <= a.bottom();
}
bool OverlapsHorizontally(const QRect& a, const QRect& b) {
  return a.left() <= b.right() && b.left() <= a.right();
}

// --- Interfaces -------------------------------------------------------------

// A dialog or page, or the tab control: its children without the controls
// that are never shown or lie under another.
class ContainerAccessible : public QAccessibleWidget {
 public:
  explicit ContainerAccessible(QWidget* w) : QAccessibleWidget(w) {}

  // Asked each time: a page asked about before it is built is still a
  // window then, and a page inside its tab control afterwards.
  QAccessible::Role role() const override {
    return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Pane;
  }

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> c = Children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(c[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const std::vector<QWidget*> c = Children();
    auto it = std::find(c.begin(), c.end(), child->object());
    return it == c.end() ? -1 : static_cast<int>(it - c.begin());
  }
  QString text(QAccessible::Text t) const override {
    // A page's window text is its template caption, never shown.
    if (t == QAccessible::Name && !widget()->isWindow()) return {};
    return QAccessibleWidget::text(t);
  }

 private:
  std::vector<QWidget*> Children() const {
    std::vector<QWidget*> out;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow()) continue;
      if (qobject_cast<Dialog*>(w)) {
        out.push_back(w);  // a page: exposed, shown or not, as Qt exposes hidden widgets
      } else if (ExposedControl(w)) {
        out.push_back(w);
      }
    }
    return out;
  }
};

QString NameFromAccessibleName(const QWidget* w) {
  return w->accessibleName();
}

// An auto radio button: the layer clears autoExclusive to follow the
// platform's groups, which would make Qt report it as a check box.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return StripPrefix(button()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == pressAction()) {
      button()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Qt's relations of `w` with its label added when Qt does not find it: Qt
// finds a static whose buddy `w` is, not a group's title (or the check box
// standing for it), nor a static that is another control's buddy already.
Relations WithLabel(const QWidget* w, Relations relations, QAccessible::Relation match) {
  if (!(match & QAccessible::Label)) return relations;
  const QWidget* label = LabelWidget(w);
  if (!label) return relations;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(label));
  if (!iface) return relations;
  for (const auto& [other, relation] : relations)
    if (other == iface && (relation & QAccessible::Label)) return relations;
  relations.append({iface, QAccessible::Label});
  return relations;
}

// A combo box as Qt makes it on this platform: named by the item it shows (a
// screen reader says its label from the labelled-by relation), that item also
// its value and, in its list, the selected item. An item drawn without a
// string has the name it carries for assistive tools.
class ComboAccessible : public QAccessibleWidget {
 public:
  explicit ComboAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
  ComboBox* combo() const { return static_cast<ComboBox*>(widget()); }

  int childCount() const override { return combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) {
      combo()->SelectCurrentInList();  // the list is made when first asked for
      return QAccessible::queryAccessibleInterface(combo()->view());
    }
    if (index == 1 && combo()->isEditable())
      return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == combo()->view()) return 0;
    if (combo()->isEditable() && child->object() == combo()->lineEdit()) return 1;
    return -1;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      // Without an item shown, Qt names a combo by its label.
      const QString shown = Shown();
      return shown.isEmpty() ? LabelText(widget()) : shown;
    }
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }
  Relations relations(QAccessible::Relation match) const override {
    return WithLabel(widget(), QAccessibleWidget::relations(match), match);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = combo()->isEditable();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      if (combo()->view()->isVisible())
        combo()->hidePopup();
      else
        combo()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  QString Shown() const {
    if (combo()->isEditable()) return combo()->lineEdit()->text();
    const int i = combo()->currentIndex();
    if (i < 0) return {};
    const QVariant spoken = combo()->itemData(i, Qt::AccessibleTextRole);
    return spoken.isValid() ? spoken.toString() : combo()->itemText(i);
  }
};

// An up-down: a spin button named by its label, whose value is its position
// (the number its buddy shows).
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit UpDownAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
  UpDown* upDown() const { return static_cast<UpDown*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return NameFromAccessibleName(widget());
    if (t == QAccessible::Value) {
      const QLineEdit* buddy = upDown()->GetBuddy();
      return buddy ? buddy->text() : QString();
    }
    return QAccessibleWidget::text(t);
  }
  Relations relations(QAccessible::Relation match) const override {
    return WithLabel(widget(), QAccessibleWidget::relations(match), match);
  }
  // The number its buddy shows (a screen reader reads the same as in the
  // field), else the position.
  QVariant currentValue() const override {
    const QLineEdit* buddy = upDown()->GetBuddy();
    const std::optional<long long> shown =
        buddy ? TextWholeNumberIn(buddy->text(), INT_MIN, INT_MAX) : std::nullopt;
    return shown ? static_cast<int>(*shown) : upDown()->GetPos();
  }
  void setCurrentValue(const QVariant& value) override { upDown()->SetPos(value.toInt()); }
  QVariant maximumValue() const override { return std::max(upDown()->Lower(), upDown()->Upper()); }
  QVariant minimumValue() const override { return std::min(upDown()->Lower(), upDown()->Upper()); }
  QVariant minimumStepSize() const override { return 1; }
};

// The tab control: a page tab list without a name (its window text is never
// shown); its row of tabs and its pages are its children.
class TabControlAccessible : public ContainerAccessible {
 public:
  explicit TabControlAccessible(QWidget* w) : ContainerAccessible(w) {}
  QAccessible::Role role() const override { return QAccessible::PageTabList; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return {};
    return ContainerAccessible::text(t);
  }
};

// The first of Qt's own classes among the widget's classes.
QByteArray NearestQtClass(const QWidget* w) {
  for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
    const QByteArray name = m->className();
    if (name.startsWith('Q') && !name.contains("::")) return name;
  }
  return {};
}

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (qobject_cast<TabControl*>(w)) return new TabControlAccessible(w);
  if (qobject_cast<Dialog*>(w)) return new ContainerAccessible(w);
  if (qobject_cast<UpDown*>(w)) return new UpDownAccessible(w);
  if (qobject_cast<ComboBox*>(w)) return new ComboAccessible(w);  // also before it is placed
  // A control that draws itself on a plain frame in place of a static (the
  // preview) is a picture, not a window frame as Qt reports a QFrame.
  if (qobject_cast<Dialog*>(w->parentWidget()) && NearestQtClass(w) == "QFrame")
    return new QAccessibleWidget(w, QAccessible::Graphic);
  // Qt's own radio buttons only where the layer made them.
  if (qobject_cast<QRadioButton*>(w) && qobject_cast<Dialog*>(w->parentWidget()))
    return new RadioAccessible(w);
  return nullptr;
}

// The kinds named by their label; their own window text is a value or never shown.
bool NamedByLabel(const QWidget* w) {
  if (auto* b = qobject_cast<const QCheckBox*>(w)) return b->text().isEmpty();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QSlider*>(w) || qobject_cast<const UpDown*>(w) ||
         qobject_cast<const QListWidget*>(w);
}

}  // namespace

const QWidget* LabelWidget(const QWidget* control) {
  if (!control->parentWidget()) return nullptr;
  const QRect r = control->geometry();
  const std::vector<const QLabel*> labels = StaticsBeside(control);
  const QLabel* best = nullptr;
  int bestGap = std::numeric_limits<int>::max();
  for (const QLabel* l : labels) {  // left, on the same row
    const QRect rect = l->geometry();
    if (!OverlapsVertically(rect, r) || rect.left() >= r.left()) continue;
    const int gap = r.left() - rect.right();
    if (gap >= -2 && gap < bestGap) best = l, bestGap = gap;
  }
  if (best) return best;
  for (const QLabel* l : labels) {  // above, overlapping it horizontally
    const QRect rect = l->geometry();
    if (!OverlapsHorizontally(rect, r) || rect.top() >= r.top()) continue;
    const int gap = r.top() - rect.bottom();
    if (gap >= -2 && gap < bestGap) best = l, bestGap = gap;
  }
  if (best) return best;
  const QGroupBox* group = GroupOf(control);
  return group ? GroupTitleWidget(group) : nullptr;
}

QString LabelText(const QWidget* control) {
  const QWidget* label = LabelWidget(control);
  if (auto* l = qobject_cast<const QLabel*>(label)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(label)) return StripPrefix(g->title());
  if (auto* b = qobject_cast<const QAbstractButton*>(label)) return StripPrefix(b->text());
  return {};
}

bool ExposedControl(const QWidget* control) {
  return !ExplicitlyHidden(control) && !CoveredInWindow(control);
}

void InstallAccessibleInterfaces() {
  // Qt asks the factory installed last first: this one comes after Qt's own.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

// Whether `a` comes before `b` in reading order: left of it on a common row,
// else above it.
static bool ReadsBefore(const QWidget* a, const QWidget* b) {
  const QRect p = a->geometry(), q = b->geometry();
  return OverlapsVertically(p, q) ? p.left() < q.left() : p.top() < q.top();
}

void ExposeToAssistiveTechnology(QWidget* dialog) {
  InstallAccessibleInterfaces();
  for (QObject* o : dialog->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !NamedByLabel(w)) continue;
    w->setAccessibleName(LabelText(w));
    // Qt's labelled-by relation: the static's buddy. A static labelling more
    // than one control ("x:" its edit and up-down) is the buddy of the first
    // in reading order; the interfaces of the layer add the others' relation.
    // Its "&" would become a mnemonic.
    auto* label = qobject_cast<QLabel*>(const_cast<QWidget*>(LabelWidget(w)));
    if (!label || label->text().contains(u'&')) continue;
    if (!label->buddy() || ReadsBefore(w, label->buddy())) label->setBuddy(w);
  }
  for (QObject* o : dialog->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Window texts never shown: a tab control's, an icon's resource name.
    if (qobject_cast<TabControl*>(w)) w->setAccessibleName(QString());
    if (auto* l = qobject_cast<QLabel*>(w); l && l->text().isEmpty())
      w->setAccessibleName(QString());
  }
}

}  // namespace dlg
