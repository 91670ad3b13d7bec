#include "dialog/control_factory.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cstdint>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/dialog_units.h"
#include "dialog/edit_validator.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"

namespace dlg {
namespace {

IconLoader& Loader() {
  static IconLoader loader;
  return loader;
}

// The platform's icon size: an icon static takes the icon's size.
constexpr int kIconSize = 32;
// A closed combo is its edit line (font height + 8) high; the template's
// height is that of the dropped list.
constexpr int kComboExtra = 8;

bool Has(const ControlTemplate& c, std::uint32_t style) {
  return (c.style & style) != 0;
}

// The template's geometry wins over a text that is too wide for it; rather
// than clip it, the control's font is narrowed in steps of 5 % (down to 70 %)
// to the widest stretch at which it fits, since the free fonts that stand in
// for the originals run a little wider.
void FitText(QWidget* w, const QFont& font, const QString& shown, int room) {
  if (shown.isEmpty() || room <= 0) return;
  const int stretch = FittingStretch(font, shown, room);
  if (stretch == 100) return;
  QFont f = font;
  f.setStretch(stretch);
  w->setFont(f);
}

// Check and radio boxes of the platform's size (13 px, text 3 px after it),
// which leaves their texts the room the templates were drawn for.
class ButtonMetricsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return 3;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

QStyle* ButtonStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ButtonMetricsStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);  // lives as long as the application
  }
  return style;
}

// A closed combo laid out as the platform's: a two-pixel edge and a narrow
// drop-down button, which leaves the field the room the templates drew for
// their texts (the style's own button and padding leave a 21-unit combo none).
class ComboMetricsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  static constexpr int kEdge = 2;
  static constexpr int kButton = 12;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
      const QRect r = option->rect.adjusted(kEdge, kEdge, -kEdge, -kEdge);
      const QRect button(r.right() - kButton + 1, r.top(), kButton, r.height());
      const QRect field(r.left() + 1, r.top(), r.width() - kButton - 2, r.height());
      return visualRect(option->direction, option->rect, sub == SC_ComboBoxArrow ? button : field);
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }
  // The open list is a list below the box, as the platform's, not a menu
  // over it: a menu-like popup (Fusion's answer for a box without an edit
  // field) makes Qt ignore maxVisibleItems and open as tall as the screen.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStyle* ComboStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ComboMetricsStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);  // lives as long as the application
  }
  return style;
}

int IndicatorRoom(const QWidget* w, bool radio) {
  const QStyle* s = w->style();
  return radio ? s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                     s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w)
               : s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                     s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
}

Qt::Alignment TextAlignment(const ControlTemplate& c) {
  Qt::Alignment h = Has(c, Style::Center)  ? Qt::AlignHCenter
                    : Has(c, Style::Right) ? Qt::AlignRight
                                           : Qt::AlignLeft;
  return h | (Has(c, Style::VCenter) ? Qt::AlignVCenter : Qt::AlignTop);
}

QWidget* CreateStatic(const ControlTemplate& c, QWidget* parent, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(Has(c, Style::NoPrefix) ? text : StripPrefix(text));
  label->setAlignment(TextAlignment(c));
  label->setWordWrap(!Has(c, Style::VCenter));  // a centred-image static is one line
  if (Has(c, Style::Sunken)) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(2);  // the platform's client edge is two pixels
  } else if (Has(c, Style::Border)) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  return label;
}

QWidget* CreateEdit(const ControlTemplate& c, QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(parent);
  edit->setText(text);
  edit->setReadOnly(Has(c, Style::ReadOnly));
  if (Has(c, Style::Center)) edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  if (Has(c, Style::Right)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (Has(c, Style::Password)) {
    // Its text is read as is, never through code page 949.
    edit->setEchoMode(QLineEdit::Password);
    if (c.textLimit > 0) edit->setMaxLength(c.textLimit);
    return edit;
  }
  // Every other edit refuses characters that code page 949 cannot hold.
  edit->setValidator(new EditValidator(edit, c.textLimit, Has(c, Style::Number)));
  return edit;
}

}  // namespace

int FittingStretch(const QFont& font, const QString& text, int room) {
  constexpr int kMinStretch = 70, kStep = 5;
  const auto width = [&](int stretch) {
    QFont f = font;
    if (stretch != 100) f.setStretch(stretch);
    return QFontMetrics(f).horizontalAdvance(text);
  };
  const auto fits = [&](int stretch) { return width(stretch) <= room; };
  // A font engine per stretch tried is what costs: start from the stretch
  // that the full width scaled down predicts and walk from there to the
  // widest that fits. The narrower a font, the narrower the text, so this
  // ends where trying every step from 100 down would.
  const int full = width(100);
  if (full <= room) return 100;
  int guess = 100 - kStep;
  while (guess > kMinStretch && std::int64_t{full} * guess > std::int64_t{room} * 100)
    guess -= kStep;
  if (guess > kMinStretch && fits(guess)) {
    while (guess + kStep < 100 && fits(guess + kStep)) guess += kStep;
    return guess;
  }
  // `guess` does not fit (or is the floor, taken whether it fits or not).
  int s = guess == kMinStretch ? kMinStretch + kStep : guess - kStep;
  if (guess == kMinStretch) {
    if (!fits(s)) return kMinStretch;
    while (s + kStep < 100 && fits(s + kStep)) s += kStep;
    return s;
  }
  while (s > kMinStretch && !fits(s)) s -= kStep;
  return s;
}

void SetIconLoader(IconLoader loader) {
  Loader() = std::move(loader);
}

QString StripPrefix(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size()) out += text[++i];  // "&&" keeps one, "&x" keeps x
      continue;
    }
    out += text[i];
  }
  return out;
}

QWidget* CreateControl(const ControlTemplate& c, QWidget* parent, const QFont& font) {
  const int fontPixelSize = font.pixelSize() > 0 ? font.pixelSize() : 12;
  const QString text = QString::fromUtf8(c.text);
  QRect rect = DuToPixels(c.x, c.y, c.cx, c.cy);
  constexpr int kButtonMargin = 4;      // each side of a push button's text
  constexpr int kGroupTitleMargin = 8;  // each side of a group box's title
  QWidget* w = nullptr;
  switch (c.kind) {
    case Kind::PushButton: {
      auto* b = new QPushButton(text, parent);
      b->setAutoDefault(false);  // Enter is the dialog's business, as on the platform
      b->setDefault(Has(c, Style::Default));
      FitText(b, font, StripPrefix(text), rect.width() - 2 * kButtonMargin);
      w = b;
      break;
    }
    case Kind::CheckBox: {
      auto* b = new CheckBox(text, parent);
      b->setStyle(ButtonStyle());
      if (Has(c, Style::LeftText)) b->setLayoutDirection(Qt::RightToLeft);
      FitText(b, font, StripPrefix(text), rect.width() - IndicatorRoom(b, false));
      w = b;
      break;
    }
    case Kind::RadioButton: {
      auto* b = new QRadioButton(text, parent);
      b->setStyle(ButtonStyle());
      if (Has(c, Style::LeftText)) b->setLayoutDirection(Qt::RightToLeft);
      FitText(b, font, StripPrefix(text), rect.width() - IndicatorRoom(b, true));
      w = b;
      break;
    }
    case Kind::GroupBox: {
      auto* g = new QGroupBox(text, parent);
      // The frame lies over its radios and checks; clicks must reach them.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      g->setFocusPolicy(Qt::NoFocus);
      FitText(g, font, StripPrefix(text), rect.width() - 2 * kGroupTitleMargin);
      w = g;
      break;
    }
    case Kind::Static: {
      w = CreateStatic(c, parent, text);
      // One line of text in a one-line static: narrow it rather than wrap it away.
      const QString shown = static_cast<QLabel*>(w)->text();
      if (rect.height() < 2 * fontPixelSize && !shown.contains(u'\n')) {
        FitText(w, font, shown, rect.width());
        // At least one line of its font high: the stand-in fonts reach lower
        // than the originals, and a scaled screen cut their descenders.
        rect.setHeight(std::max(rect.height(), QFontMetrics(w->font()).height()));
      }
      break;
    }
    case Kind::Icon: {
      auto* label = new QLabel(parent);
      if (Loader())
        label->setPixmap(Loader()(c.text).scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
      rect.setSize(QSize(kIconSize, kIconSize));
      w = label;
      break;
    }
    case Kind::Edit:
      w = CreateEdit(c, parent, text);
      break;
    case Kind::ComboDropDown:
    case Kind::ComboDropList: {
      auto* combo = new ComboBox(parent, c.kind == Kind::ComboDropDown, Has(c, Style::Sort));
      const int closed = std::min(rect.height(), fontPixelSize + kComboExtra);
      combo->SetListRoom(rect.height() - closed);
      rect.setHeight(closed);
      combo->setStyle(ComboStyle());
      // Its widest item (the first of equals, each measured once) narrowed, as
      // other texts are, to fit the closed field.
      QStringList items;
      items.reserve(static_cast<qsizetype>(c.items.size()));
      const QFontMetrics metrics(font);
      QString widest;
      int widestWidth = 0;
      for (const char* item : c.items) {
        items.append(QString::fromUtf8(item));
        const int width = metrics.horizontalAdvance(items.back());
        if (width > widestWidth) {
          widest = items.back();
          widestWidth = width;
        }
      }
      FitText(combo, font, widest,
              rect.width() - 2 * ComboMetricsStyle::kEdge - ComboMetricsStyle::kButton - 4);
      for (const QString& item : items) combo->addItem(item);
      combo->setCurrentIndex(-1);  // the platform's combo starts with no selection
      w = combo;
      break;
    }
    case Kind::ListBox: {
      auto* list = new ListBox(parent, Has(c, Style::Sort));
      for (const char* item : c.items) list->addItem(QString::fromUtf8(item));
      list->setVerticalScrollBarPolicy(Has(c, Style::VScroll) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
      w = list;
      break;
    }
    case Kind::Tab:
      w = new TabControl(parent);
      break;
    case Kind::Slider: {
      auto* slider = new Trackbar(
          Has(c, Style::Horizontal) || !Has(c, Style::VScroll) ? Qt::Horizontal : Qt::Vertical,
          parent);
      slider->setTickPosition(Has(c, Style::AutoTicks) ? QSlider::TicksBelow : QSlider::NoTicks);
      w = slider;
      break;
    }
    case Kind::UpDown:
      w = new UpDown(parent, Has(c, Style::ArrowKeys), Has(c, Style::AlignRight));
      break;
  }
  w->setGeometry(rect);
  w->setObjectName(QString::number(c.id));
  w->setAccessibleName(c.kind == Kind::Static ? StripPrefix(text) : text);
  // Radios keep Qt's policy (a click focuses them); the dialog's own Tab
  // traversal makes each group one stop.
  const bool takesFocus = c.kind != Kind::Static && c.kind != Kind::GroupBox &&
                          c.kind != Kind::Icon && c.kind != Kind::UpDown &&
                          c.kind != Kind::RadioButton;
  if (takesFocus && w->focusPolicy() != Qt::NoFocus)
    w->setFocusPolicy(Has(c, Style::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
  w->setEnabled(!Has(c, Style::Disabled));
  w->setVisible(!Has(c, Style::Hidden));
  return w;
}

}  // namespace dlg
