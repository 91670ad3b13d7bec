#pragma once
// Where a person would click the controls of varnel's windows, computed from
// the dialog templates (positions in dialog units) and the dialog layer's
// pixel rules, in the client coordinates of the window that holds them.
#include <QPoint>
#include <QSize>
#include <QString>

namespace dlg {
struct DialogTemplate;
}

namespace varnel::e2e {

// Client size of a template's window.
QSize DialogSize(const dlg::DialogTemplate& t);

// The spot to click on control `id` of template `t` whose client area starts
// at `origin` of the window: a push button, edit or combo in its middle (a
// combo's closed field), a check or radio button on its box, a list on its
// first row. An unknown id gives (-1, -1).
QPoint ControlPoint(const dlg::DialogTemplate& t, int id, QPoint origin = QPoint(0, 0));

// Main dialog: its own controls, a control of the layout page, a control of
// watermark page `page` (1..5), and the header of tab `index` (0 "Layout",
// 1..5 "Watermark1".."Watermark5").
QPoint MainPoint(int id);
QPoint LayoutPagePoint(int id);
QPoint WatermarkPagePoint(int page, int id);
QPoint TabPoint(int index);
// The library dialog's controls, in its own window.
QPoint LibraryPoint(int id);

// Describes a point for messages, e.g. "(46, 74)".
QString Describe(QPoint p);

}  // namespace varnel::e2e
