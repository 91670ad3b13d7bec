#include "e2e/template_points.h"

#include <QFontMetrics>
#include <algorithm>

#include "dialog/dialog_template.h"
#include "dialog/dialog_units.h"
#include "dialog/face_substitutions.h"
#include "res/dialog_templates.h"

namespace varnel::e2e {
namespace {

// The dialog layer's rules for a few kinds of controls.
constexpr int kComboExtra = 8;     // a closed combo: font height + 8
constexpr int kBoxInset = 7;       // from the control's edge to its box's middle
constexpr int kFirstRowInset = 8;  // from a list's top into its first row
constexpr int kTabRowHeight = 21;
constexpr int kTabBarLeft = 2;  // the tab row starts 2 px into the tab control
constexpr int kTabPadding = 6;  // each side of a tab's text
// Pages lie at (1, 35) in the tab control's client coordinates.
constexpr QPoint kPageInTab(1, 35);

const char* const kTabTexts[] = {"Layout",     "Watermark1", "Watermark2",
                                 "Watermark3", "Watermark4", "Watermark5"};

int FontPixels(const dlg::DialogTemplate& t) {
  return dlg::MulDiv(t.fontPointSize, 96, 72);
}

QRect TabControlRect() {
  const dlg::ControlTemplate* tab = res::FindControl(res::MainDialogTemplate(), 1000);
  return dlg::DuToPixels(tab->x, tab->y, tab->cx, tab->cy);
}

QPoint PageOrigin() {
  return TabControlRect().topLeft() + kPageInTab;
}

}  // namespace

QSize DialogSize(const dlg::DialogTemplate& t) {
  return QSize(dlg::DuToPixelX(t.cx), dlg::DuToPixelY(t.cy));
}

QPoint ControlPoint(const dlg::DialogTemplate& t, int id, QPoint origin) {
  const dlg::ControlTemplate* c = res::FindControl(t, id);
  if (!c) return QPoint(-1, -1);
  const QRect r = dlg::DuToPixels(c->x, c->y, c->cx, c->cy).translated(origin);
  switch (c->kind) {
    case dlg::Kind::CheckBox:
    case dlg::Kind::RadioButton:
      // The box is on the left, or on the right when the text is left of it.
      return QPoint((c->style & dlg::Style::LeftText) ? r.left() + r.width() - kBoxInset
                                                      : r.left() + kBoxInset,
                    r.top() + r.height() / 2);
    case dlg::Kind::ComboDropDown:
    case dlg::Kind::ComboDropList: {
      const int closed = std::min(r.height(), FontPixels(t) + kComboExtra);
      return QPoint(r.left() + r.width() / 2, r.top() + closed / 2);
    }
    case dlg::Kind::ListBox:
      return QPoint(r.left() + r.width() / 3, r.top() + kFirstRowInset);
    default:
      return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2);
  }
}

QPoint MainPoint(int id) {
  return ControlPoint(res::MainDialogTemplate(), id);
}

QPoint LayoutPagePoint(int id) {
  return ControlPoint(res::LayoutPageTemplate(), id, PageOrigin());
}

QPoint WatermarkPagePoint(int page, int id) {
  return ControlPoint(res::WatermarkPageTemplate(page), id, PageOrigin());
}

QPoint TabPoint(int index) {
  // Tabs are as wide as their text in the dialog font and six pixels each side.
  // Measured here, off the X server, hinted text can come out a few pixels per
  // tab narrower than the program draws it (about 5 px for "Watermark1"), so
  // the point is good for the first tabs, whose middles lie far from the error.
  dlg::InstallFaceSubstitutions();
  const dlg::DialogTemplate& t = res::MainDialogTemplate();
  const QFontMetrics metrics(dlg::DialogFont(t.fontFace, t.fontPointSize));
  int left = TabControlRect().left() + kTabBarLeft;
  for (int i = 0; i < index; ++i)
    left += metrics.horizontalAdvance(QString::fromLatin1(kTabTexts[i])) + 2 * kTabPadding;
  const int width =
      metrics.horizontalAdvance(QString::fromLatin1(kTabTexts[index])) + 2 * kTabPadding;
  return QPoint(left + width / 2, TabControlRect().top() + kTabRowHeight / 2);
}

QPoint LibraryPoint(int id) {
  return ControlPoint(res::WatermarkLibraryTemplate(), id);
}

QString Describe(QPoint p) {
  return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

}  // namespace varnel::e2e
