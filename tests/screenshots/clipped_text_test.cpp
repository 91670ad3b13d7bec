// No text of any dialog is clipped, at the scale factor the test runs with
// (CTest runs it at QT_SCALE_FACTOR 1, 1.5 and 2). Each control that shows a
// text is grabbed as it is on screen; the ink of its text there must be as
// large as the ink of the same text drawn with the same font where nothing
// clips it. A cut descender or a cut last letter makes it smaller.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <sstream>

#include "app/about_dlg.h"
#include "app/credentials_dlg.h"
#include "app/wizard_fixture.h"
#include "dialog/accessibility.h"
#include "dialog/control_factory.h"
#include "dialog/face_substitutions.h"
#include "dialog/test_seam.h"
#include "res/resource_ids.h"

namespace {

// Dark enough to be the text's, not a frame's or a bevel's (over white).
bool Ink(QRgb p) {
  return qGray(p) < 144;
}

// The picture over white, so that a transparent background counts as paper.
QImage OverWhite(QImage image) {
  image.setDevicePixelRatio(1);  // pixel for pixel
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, image);
  return out;
}

// The bounding box of the ink inside `area` (device pixels); empty when none.
QRect InkBox(const QImage& image, const QRect& area) {
  QRect box;
  const QRect a = area.intersected(image.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x)
      if (Ink(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// The ink of `text` in `font` with nothing to clip it, at the screen's ratio.
QSize FreeInk(const QString& text, const QFont& font, qreal dpr) {
  const QFontMetrics fm(font);
  const QSize logical(fm.horizontalAdvance(text) + 4 * fm.height(), 3 * fm.height());
  QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QPoint(2 * fm.height(), fm.height() + fm.ascent()), text);
  p.end();
  return InkBox(image, image.rect()).size();
}

// Where a control draws its text, in its own logical pixels.
QRect TextArea(QWidget* w) {
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
  }
  if (auto* b = qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    o.lineWidth = 1;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
  }
  return w->rect();
}

QString ShownText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->pixmap().isNull() ? l->text() : QString();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return dlg::StripPrefix(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return dlg::StripPrefix(g->title());
  // A closed combo without an edit field shows its current item.
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable() ? QString() : c->currentText();
  return {};
}

// "id "text": what is cut" for each control of `dialog` whose text is clipped.
std::vector<std::string> ClippedTexts(QWidget* dialog, const char* where) {
  std::vector<std::string> out;
  QCoreApplication::processEvents();
  const qreal dpr = dialog->devicePixelRatioF();
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (!w->isVisible() || !dlg::ExposedControl(w)) continue;  // covered: never seen
    const QString text = ShownText(w);
    if (text.trimmed().isEmpty() || text.contains(u'\n')) continue;
    // A disabled control's grey text is grabbed enabled: the same glyphs, in black.
    const bool enabled = w->isEnabled();
    w->setEnabled(true);
    // Painted at the screen's ratio, as the window's backing store holds it.
    QImage painted(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(dpr);
    painted.fill(Qt::transparent);
    w->render(&painted);
    const QImage shot = OverWhite(painted);
    w->setEnabled(enabled);
    const QRect area = TextArea(w);
    const QRect device(
        QPoint(qFloor(area.left() * dpr), qFloor(area.top() * dpr)),
        QPoint(qCeil((area.right() + 1) * dpr) - 1, qCeil((area.bottom() + 1) * dpr) - 1));
    const QSize seen = InkBox(shot, device).size();
    const QSize needed = FreeInk(text, w->font(), dpr);
    if (seen.width() + 1 < needed.width() || seen.height() + 1 < needed.height()) {
      std::ostringstream s;
      s << where << " " << w->objectName().toStdString() << " \"" << text.toStdString()
        << "\": ink " << seen.width() << "x" << seen.height() << " of " << needed.width() << "x"
        << needed.height() << " device pixels";
      out.push_back(s.str());
    }
  }
  return out;
}

class ClippedText : public apptest::WizardTest {
 public:
  void SetUp() override {
    apptest::WizardTest::SetUp();
    dlg::InstallFaceSubstitutions();  // as the program does at start
  }
};

TEST_F(ClippedText, NoTextOfAnyDialogIsCutAtThisScale) {
  // The widest closed combo texts ("32" pages, "Commercial" paper), and a
  // library entry on the first watermark tab, whose font button is then enabled.
  WriteIni(
      "[LAYOUT]\r\nPAGECOUNT=7\r\nSOURCEPAPER=15\r\n[WM1]\r\nMSG=test\r\n[TAB1]\r\nLIST=1\r\n");
  std::vector<std::string> clipped;
  int dialogs = 0;
  auto add = [&](std::vector<std::string> more) {
    ++dialogs;
    clipped.insert(clipped.end(), more.begin(), more.end());
  };
  Run([&](CWizardDlg& d) {
    for (int page = 0; page <= 5; ++page) {
      d.ShowPage(page);
      add(ClippedTexts(&d,
                       page == 0 ? "main dialog, layout page:" : "main dialog, a watermark page:"));
    }
    dlg::TestSeam::QueueModal([&](dlg::Dialog& about) { add(ClippedTexts(&about, "about box:")); });
    CAboutDlg about(&d);
    about.DoModal();

    d.ShowPage(0);
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& lib) { add(ClippedTexts(&lib, "library dialog:")); });
    d.Page(0)->GetPushButton(res::layout::kLibrary)->click();

    d.ShowPage(1);
    dlg::TestSeam::QueueModal([&](dlg::Dialog& font) { add(ClippedTexts(&font, "font dialog:")); });
    d.Page(1)->GetPushButton(res::wmpage::kFont)->click();

    // The longest server name the prompt usually shows: an address with a port.
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& cred) { add(ClippedTexts(&cred, "credentials dialog:")); });
    CCredentialsDlg credentials("192.168.100.200:631", "administrator", &d);
    credentials.DoModal();
  });
  // Six pages, the about box, the library, font and credentials dialogs.
  EXPECT_EQ(dialogs, 6 + 4);
  std::string all;
  for (const std::string& c : clipped) all += "  " + c + "\n";
  EXPECT_TRUE(clipped.empty()) << "at scale " << qgetenv("QT_SCALE_FACTOR").toStdString()
                               << ", clipped:\n"
                               << all;
}

}  // namespace
