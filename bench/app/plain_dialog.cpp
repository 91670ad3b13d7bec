/*
 * Builds a dialog of stock Qt widgets from the dialog templates and fills it with the values of a
 * PlainContent. BuildPlainDialog drives it: PlainControl makes one widget for each control used,
 * PlainPage gathers those of a tab page, and the Fill functions then set their state. The link
 * between the steps is the object name, which holds the control's numeric id, so a page has to be
 * built before it can be filled. The same content also goes to the caller's preview control, which
 * a PreviewWidget shows in the place of a template control.
 */
#include "app/plain_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

#include "dialog/cp949.h"
#include "dialog/dialog_units.h"
#include "dialog/face_substitutions.h"
#include "preview/preview_ctrl.h"
#include "preview/preview_widget.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"

namespace bench {
namespace {

using dlg::ControlTemplate;
using dlg::Kind;

bool Has(const ControlTemplate& c, std::uint32_t style) {
  return (c.style & style) != 0;
}

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// One control of a template as the nearest plain Qt widget; the texts and
// items of the template, the place and the state it gives.
QWidget* PlainControl(const ControlTemplate& c, QWidget* parent) {
  const QString text = QString::fromUtf8(c.text);
  QRect rect = dlg::DuToPixels(c.x, c.y, c.cx, c.cy);
  // Every kind that a template uses needs a case below, because w is used unchecked after the
  // switch.
  QWidget* w = nullptr;
  switch (c.kind) {
    case Kind::PushButton:
      w = new QPushButton(text, parent);
      break;
    case Kind::CheckBox:
      w = new QCheckBox(text, parent);
      break;
    case Kind::RadioButton:
      w = new QRadioButton(text, parent);
      break;
    case Kind::GroupBox:
      w = new QGroupBox(text, parent);
      break;
    case Kind::Static:
    case Kind::Icon:
      w = new QLabel(text, parent);
      break;
    case Kind::Edit:
      w = new QLineEdit(text, parent);
      break;
    case Kind::ComboDropDown:
    case Kind::ComboDropList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(c.kind == Kind::ComboDropDown);
      for (const char* item : c.items) combo->addItem(QString::fromUtf8(item));
      // A template height of 80 pixels becomes 20, while one of 14 stays as it is.
      rect.setHeight(std::min(rect.height(), 20));  // the closed box
      w = combo;
      break;
    }
    case Kind::ListBox: {
      auto* list = new QListWidget(parent);
      for (const char* item : c.items) list->addItem(QString::fromUtf8(item));
      w = list;
      break;
    }
    case Kind::Slider:
      w = new QSlider(Qt::Horizontal, parent);
      break;
    case Kind::UpDown:
      w = new QScrollBar(Qt::Vertical, parent);  // two arrows
      break;
    case Kind::Tab:
      w = new QTabWidget(parent);
      break;
  }
  w->setGeometry(rect);
  // The id as text is the key by which Find and BuildPlainDialog get the widget back.
  w->setObjectName(QString::number(c.id));
  w->setEnabled(!Has(c, dlg::Style::Disabled));
  w->setVisible(!Has(c, dlg::Style::Hidden));
  return w;
}

// The page is returned without a parent; addTab later hands it to the tab widget, which then owns
// it.
QWidget* PlainPage(const dlg::DialogTemplate& t) {
  auto* page = new QWidget;
  // Radios are exclusive within a template group, as the program's are.
  QButtonGroup* group = nullptr;
  for (const ControlTemplate& c : t.controls) {
    QWidget* w = PlainControl(c, page);
    // A control with the Group style opens a new group, and so does the first control in any case.
    // With the style on controls 1 and 4, radios among 1 to 3 exclude each other and those from 4
    // on form a second set. Without these groups Qt would make all radios of the page exclusive,
    // as they share one parent.
    if (Has(c, dlg::Style::Group) || !group) group = new QButtonGroup(page);
    if (auto* radio = qobject_cast<QRadioButton*>(w)) group->addButton(radio);
  }
  // Of overlapping siblings the earlier template control lies on top.
  const QObjectList children = page->children();
  // The widget raised last ends on top, hence the walk from the back: for A, B, C it raises C, B,
  // A and A lies uppermost. The cast passes over the button groups, which are children of the page
  // too.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* w = qobject_cast<QWidget*>(*it)) w->raise();
  return page;
}

// Gives null when the page has no direct child with this id and type. The callers use the result
// unchecked, so an id they ask for must be in the page's template, with a kind that PlainControl
// turns into a T.
template <class T>
T* Find(QWidget* page, int id) {
  return page->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void FillLayoutPage(QWidget* page, const PlainContent& content) {
  using namespace res::layout;
  auto* printers = Find<QComboBox>(page, kPrinter);
  // Removes the items that came from the template, so that only the content's printers are listed.
  printers->clear();
  for (const std::string& p : content.printers) printers->addItem(Text(p));
  // The position in this table is the index in the combo, so it has to follow the order of the
  // template's items: 4 pages per sheet selects index 2.
  static const int kPerSheet[] = {1, 2, 4, 6, 8, 9, 16, 32};
  const auto at = std::find(std::begin(kPerSheet), std::end(kPerSheet), content.pagesPerSheet);
  Find<QComboBox>(page, kPagesPerSheet)->setCurrentIndex(int(at - std::begin(kPerSheet)));
  // A fixed choice, equal to the SOURCEPAPER=2 that FullLibraryIni writes.
  Find<QComboBox>(page, kPaper)->setCurrentIndex(2);
  const int borders[] = {kBorderNone, kBorderBox, kBorderFrame};
  // The clamp keeps the index inside the table: -1 selects no border and 5 the frame.
  Find<QRadioButton>(page, borders[std::clamp(content.border, 0, 2)])->setChecked(true);
  Find<QRadioButton>(page, content.lineStyle ? kLineDotted : kLineSolid)->setChecked(true);
  Find<QCheckBox>(page, kBindingCheck)->setChecked(content.binding);
  Find<QLineEdit>(page, kBindingSize)->setText(QString::number(content.bindingMargin));
  Find<QRadioButton>(page, kLongEdge)->setChecked(true);
  // Relies on the ids of the five check boxes being consecutive from kUseWatermark1.
  for (int i = 0; i < 5; ++i) Find<QCheckBox>(page, kUseWatermark1 + i)->setChecked(content.use[i]);
}

void FillWatermarkPage(QWidget* page, const PlainContent& content, const PlainContent::Tab& tab) {
  using namespace res::wmpage;
  auto* list = Find<QListWidget>(page, kList);
  // The extra first row makes row numbers equal to the library's numbers counted from 1: tab.list
  // 37 selects libraryNames[36], and 0 means no entry.
  QStringList rows{QStringLiteral("<None>")};
  for (const std::string& name : content.libraryNames) rows << Text(name);
  list->addItems(rows);
  list->setCurrentRow(tab.list);
  Find<QLineEdit>(page, kText)->setText(Text(tab.text));
  Find<QLineEdit>(page, kAngle)->setText(QString::number(tab.angle));
  Find<QLineEdit>(page, kXPos)->setText(QString::number(tab.x));
  Find<QLineEdit>(page, kYPos)->setText(QString::number(tab.y));
  auto* slider = Find<QSlider>(page, kAngleSlider);
  // The range must come before the value. A new slider goes from 0 to 99 and would turn an angle
  // of -30 into 0.
  slider->setRange(-90, 90);
  slider->setValue(tab.angle);
  Find<QRadioButton>(page, kRelative)->setChecked(true);
  Find<QRadioButton>(page, kShowOwn)->setChecked(true);
  for (int id :
       {kAngleSlider, kAngle, kCentre, kRelative, kXPos, kYPos, kXSpin, kYSpin, kText, kFont}) {
    // Asking for a plain QWidget lets one loop reach sliders, edits and buttons alike. With row 0
    // chosen, all of these controls are disabled.
    Find<QWidget>(page, id)->setEnabled(tab.list != 0);
  }
}

void FillPreview(const PlainContent& content, CPreviewCtrl& preview) {
  preview.SetOrientation(0);
  preview.SetPagesPerSheet(static_cast<std::int16_t>(content.pagesPerSheet), 0);
  preview.SetBorder(static_cast<std::int16_t>(content.border));
  preview.SetLineStyle(static_cast<std::int16_t>(content.lineStyle));
  preview.SetBinding(content.binding, 0);
  preview.SetBindingMargin(static_cast<std::int16_t>(content.bindingMargin));
  preview.SetBindingEdge(0);
  // Slots count from 0 as content.tabs does. With fewer than five tabs the remaining slots are
  // left untouched.
  for (int slot = 0; slot < 5 && slot < int(content.tabs.size()); ++slot) {
    const PlainContent::Tab& t = content.tabs[slot];
    preview.m_bLoaded[slot] = 1;
    // The content holds UTF-8, while the preview is given code page 949, the encoding
    // FullLibraryIni also writes.
    preview.SetWatermarkText(dlg::ToCp949(Text(t.text)), slot);
    preview.SetWatermarkAngle(t.angle, slot);
    preview.SetWatermarkPosition(static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y),
                                 slot);
    preview.SetWatermarkFontSize(static_cast<std::int16_t>(t.size), slot);
    preview.SetWatermarkFont(static_cast<std::int16_t>(t.font), slot);
    // Shade runs against brightness, in steps of ten percent: 0 gives 255 (white), 100 gives 0
    // (black), and 30 gives 255 * 7 / 10 = 178. The integer division makes 35 the same as 30.
    const int grey = 255 * (10 - std::clamp(t.shadePercent / 10, 0, 10)) / 10;
    preview.SetWatermarkShade(preview::Rgb(grey, grey, grey), slot);
    preview.SetWatermarkUse(content.use[slot], slot);
  }
  preview.SetActiveTab(0);
}

}  // namespace

// The caller owns both the returned dialog and `preview`. content.tabs must hold an entry for each
// watermark page, since the page loop indexes it without a check.
std::unique_ptr<QDialog> BuildPlainDialog(const PlainContent& content, CPreviewCtrl& preview) {
  dlg::InstallFaceSubstitutions();
  const dlg::DialogTemplate& main = res::MainDialogTemplate();
  auto dialog = std::make_unique<QDialog>();
  dialog->setFont(dlg::DialogFont(main.fontFace, main.fontPointSize));
  dialog->setWindowTitle(QString::fromUtf8(main.caption));
  dialog->setFixedSize(dlg::DuToPixelX(main.cx), dlg::DuToPixelY(main.cy));

  // Both are found by the loop below and used unchecked after it, so the main template must
  // contain a tab control and the kPreview control.
  QTabWidget* tabs = nullptr;
  QWidget* previewPlace = nullptr;
  for (const ControlTemplate& c : main.controls) {
    if (c.kind == Kind::PushButton && Has(c, dlg::Style::Hidden)) continue;  // help
    QWidget* w = PlainControl(c, dialog.get());
    if (c.kind == Kind::Tab) tabs = static_cast<QTabWidget*>(w);
    if (c.id == res::wizard::kPreview) previewPlace = w;
  }
  static const char* const kTabTexts[] = {"Layout",     "Watermark1", "Watermark2",
                                          "Watermark3", "Watermark4", "Watermark5"};
  QWidget* layout = PlainPage(res::LayoutPageTemplate());
  FillLayoutPage(layout, content);
  tabs->addTab(layout, QString::fromLatin1(kTabTexts[0]));
  for (int page = 1; page <= res::kWatermarkPageCount; ++page) {
    QWidget* w = PlainPage(res::WatermarkPageTemplate(page));
    FillWatermarkPage(w, content, content.tabs[page - 1]);
    tabs->addTab(w, QString::fromLatin1(kTabTexts[page]));
  }
  tabs->setCurrentIndex(0);

  // The program's own preview in the place of its static.
  auto* shown = new preview::PreviewWidget(&preview, dialog.get());
  // The placeholder's geometry has to be read before it is deleted. Deleting it here also keeps it
  // out of the list of children taken below.
  shown->setGeometry(previewPlace->geometry());
  delete previewPlace;
  FillPreview(content, preview);
  // Controls before the tab in the template lie over it (radios, preview).
  const QObjectList children = dialog->children();  // raise() reorders the list
  // Raising everything except the tab widget leaves that at the bottom. This walk goes forwards,
  // so among the raised widgets a later one lies over an earlier one, and the preview, created
  // last, ends on top.
  for (QObject* o : children)
    if (auto* w = qobject_cast<QWidget*>(o); w && w != tabs) w->raise();
  // The cast checks nothing: kVertical must be the id of a radio button.
  static_cast<QRadioButton*>(dialog->findChild<QWidget*>(QString::number(res::wizard::kVertical)))
      ->setChecked(true);
  return dialog;
}

}  // namespace bench
