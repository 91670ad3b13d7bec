#include "accessibility.h"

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
#include <limits>
#include <vector>

#include "combo_box.h"
#include "control_factory.h"
#include "dialog.h"
#include "tab_control.h"
#include "up_down.h"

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

// A group box's title; for one without, the text of a check box lying on its
// top edge (the group's title in effect).
QString GroupTitle(const QGroupBox* g) {
  if (!g->title().isEmpty()) return StripPrefix(g->title());
  const QRect frame = g->geometry();
  for (QObject* o : g->parentWidget()->children()) {
    auto* b = qobject_cast<const QAbstractButton*>(o);
    if (!b || ExplicitlyHidden(b) || b->text().isEmpty()) continue;
    const QRect r = b->geometry();
    if (r.top() <= frame.top() + 2 && r.bottom() >= frame.top() && frame.left() <= r.left() &&
        r.right() <= frame.right())
      return StripPrefix(b->text());
  }
  return {};
}

// The statics beside `control` in the same group box, with their rectangles.
std::vector<std::pair<QString, QRect>> StaticsBeside(const QWidget* control) {
  std::vector<std::pair<QString, QRect>> labels;
  const QGroupBox* group = GroupOf(control);
  for (QObject* o : control->parentWidget()->children()) {
    auto* l = qobject_cast<const QLabel*>(o);
    if (!l || ExplicitlyHidden(l) || l->text().isEmpty() || GroupOf(l) != group) continue;
    labels.emplace_back(l->text(), l->geometry());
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
  ContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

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

// A combo box named by its label (Qt's own names it by its current text on
// this platform); the value is the current item's text, or the name it has
// for assistive tools when it is drawn without one.
class ComboAccessible : public QAccessibleWidget {
 public:
  explicit ComboAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

  int childCount() const override { return combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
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
    if (t == QAccessible::Name) return NameFromAccessibleName(widget());
    if (t == QAccessible::Value) {
      if (combo()->isEditable()) return combo()->lineEdit()->text();
      const int i = combo()->currentIndex();
      if (i < 0) return {};
      const QVariant spoken = combo()->itemData(i, Qt::AccessibleTextRole);
      return spoken.isValid() ? spoken.toString() : combo()->itemText(i);
    }
    return QAccessibleWidget::text(t);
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
};

// An up-down: a spin button named by its label, whose value is its buddy's.
class UpDownAccessible : public QAccessibleWidget {
 public:
  explicit UpDownAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return NameFromAccessibleName(widget());
    if (t == QAccessible::Value) {
      const QLineEdit* buddy = static_cast<UpDown*>(widget())->GetBuddy();
      return buddy ? buddy->text() : QString();
    }
    return QAccessibleWidget::text(t);
  }
};

// The tab control: a page tab list without a name (its window text is never
// shown); its row of tabs and its pages are its children.
class TabControlAccessible : public ContainerAccessible {
 public:
  explicit TabControlAccessible(QWidget* w) : ContainerAccessible(w, QAccessible::PageTabList) {}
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
  if (qobject_cast<Dialog*>(w))
    return new ContainerAccessible(w, w->isWindow() ? QAccessible::Dialog : QAccessible::Pane);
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

QString LabelText(const QWidget* control) {
  if (!control->parentWidget()) return {};
  const QRect r = control->geometry();
  const auto labels = StaticsBeside(control);
  const QString* best = nullptr;
  int bestGap = std::numeric_limits<int>::max();
  for (const auto& [text, rect] : labels) {  // left, on the same row
    if (!OverlapsVertically(rect, r) || rect.left() >= r.left()) continue;
    const int gap = r.left() - rect.right();
    if (gap >= -2 && gap < bestGap) best = &text, bestGap = gap;
  }
  if (best) return *best;
  for (const auto& [text, rect] : labels) {  // above, overlapping it horizontally
    if (!OverlapsHorizontally(rect, r) || rect.top() >= r.top()) continue;
    const int gap = r.top() - rect.bottom();
    if (gap >= -2 && gap < bestGap) best = &text, bestGap = gap;
  }
  if (best) return *best;
  const QGroupBox* group = GroupOf(control);
  return group ? GroupTitle(group) : QString();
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

void ExposeToAssistiveTechnology(QWidget* dialog) {
  InstallAccessibleInterfaces();
  for (QObject* o : dialog->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && NamedByLabel(w)) w->setAccessibleName(LabelText(w));
    // Window texts never shown: a tab control's, an icon's resource name.
    if (qobject_cast<TabControl*>(w)) w->setAccessibleName(QString());
    if (auto* l = qobject_cast<QLabel*>(w); l && l->text().isEmpty())
      w->setAccessibleName(QString());
  }
}

}  // namespace dlg
