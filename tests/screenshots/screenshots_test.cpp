// The main dialog as the user sees it, grabbed whole with the preview painted,
// for five layouts set up through the settings file written before the start
// and through the controls. Each picture is checked at a few pixels of the
// preview's inside; with VARNEL_SCREENSHOT_DIR set, it is also written there
// as docs/screenshots/main-<name>.png would hold it.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "app/wizard_fixture.h"
#include "dialog/combo_box.h"
#include "dialog/cp949.h"
#include "dialog/face_substitutions.h"
#include "preview/preview_widget.h"
#include "res/resource_ids.h"

namespace {

namespace ids = res::layout;

class ScreenshotTest : public apptest::WizardTest {
 public:
  void SetUp() override {
    apptest::WizardTest::SetUp();
    dlg::InstallFaceSubstitutions();  // as the program does at start
  }

  // The whole dialog and the inside of the preview (its client area), in
  // pixels of the grab.
  struct Shot {
    QImage dialog;
    QRect inside;
    QRgb At(int x, int y) const { return dialog.pixel(inside.x() + x, inside.y() + y); }
  };

  // `name`: the picture's file name part; null for a check that is not kept.
  static Shot Grab(CWizardDlg& d, const char* name) {
    QCoreApplication::processEvents();
    const auto* preview = d.findChild<preview::PreviewWidget*>();
    EXPECT_NE(preview, nullptr);
    Shot shot;
    shot.dialog = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (preview) {
      const QRect in = preview->contentsRect();
      shot.inside = QRect(preview->mapTo(&d, in.topLeft()), in.size());
    }
    const char* dir = std::getenv("VARNEL_SCREENSHOT_DIR");
    if (name && dir) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      const QString file =
          QDir(QString::fromLocal8Bit(dir))
              .filePath(QStringLiteral("main-%1.png").arg(QString::fromLatin1(name)));
      EXPECT_TRUE(shot.dialog.save(file)) << file.toStdString();
    }
    return shot;
  }

 protected:
  static void Choose(CWizardDlg& d, int id, int index) {
    dlg::ComboBox* combo = d.m_layoutPage.GetComboBox(id);
    ASSERT_LT(index, combo->count());
    combo->setCurrentIndex(index);
    emit combo->activated(index);  // what a pick from the list does
  }
  static void Click(CWizardDlg& d, int id) {
    QTest::mouseClick(d.m_layoutPage.GetButton(id), Qt::LeftButton);
  }
};

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

bool IsGrey(QRgb c) {
  return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 40 && qRed(c) < 215;
}

int GreyPixels(const ScreenshotTest::Shot& s) {
  int n = 0;
  for (int y = 0; y < s.inside.height(); ++y)
    for (int x = 0; x < s.inside.width(); ++x) n += IsGrey(s.At(x, y));
  return n;
}

// Inside 262 x 203: a tall sheet is S = (56, 2, 205, 201), its first cell
// starts at (61, 7); the text lines run at y = 12, 17, ... from x = 64.

TEST_F(ScreenshotTest, OnePagePerSheet) {
  WriteIni("");  // an empty settings file: every default
  Run([](CWizardDlg& d) {
    const Shot s = Grab(d, "1-page");
    ASSERT_EQ(s.inside.size(), QSize(262, 203));
    EXPECT_EQ(s.dialog.size(), QSize(497, 395));
    EXPECT_EQ(s.At(20, 100), kBlack);  // the control's black beside the sheet
    EXPECT_EQ(s.At(131, 4), kWhite);   // the sheet above the cell
    EXPECT_EQ(s.At(61, 100), kWhite);  // no frame around the one page
    EXPECT_EQ(s.At(100, 12), kBlack);  // the first text line
    EXPECT_EQ(s.At(100, 14), kWhite);  // between two lines
    EXPECT_EQ(GreyPixels(s), 0);       // no watermark
  });
}

TEST_F(ScreenshotTest, FourPagesWithBoxFrame) {
  WriteIni("[LAYOUT]\r\nPAGECOUNT=2\r\nBORDER=1\r\nLINE=0\r\n");
  Run([](CWizardDlg& d) {
    ASSERT_EQ(d.m_preview.m_nPagesPerSheet, 4);
    const Shot s = Grab(d, "4-box");
    EXPECT_EQ(s.At(61, 50), kBlack);   // left edge of the first cell's box
    EXPECT_EQ(s.At(131, 7), kWhite);   // the gap between the two top boxes
    EXPECT_EQ(s.At(131, 50), kWhite);  // no divider: boxes, not a border
  });
}

TEST_F(ScreenshotTest, ThirtyTwoPagesWithBorderFrame) {
  WriteIni("");
  Run([](CWizardDlg& d) {
    Choose(d, ids::kPagesPerSheet, 7);  // "32"
    Click(d, ids::kBorderFrame);
    ASSERT_EQ(d.m_preview.m_nPagesPerSheet, 32);
    ASSERT_EQ(d.m_preview.m_nBorder, 2);
    const Shot s = Grab(d, "32-border");
    // A wide sheet, wider than the control: S = (-8, 2, 270, 201), so the
    // outer rectangle's top runs at y = 7 across the whole inside.
    EXPECT_EQ(s.At(131, 7), kBlack);
    EXPECT_EQ(s.At(2, 7), kBlack);
    EXPECT_EQ(s.At(131, 3), kWhite);
  });
}

TEST_F(ScreenshotTest, FourPagesBorderDottedBindingOnTheLongEdge) {
  WriteIni("[LAYOUT]\r\nPAGECOUNT=2\r\n");
  Run([](CWizardDlg& d) {
    Click(d, ids::kBorderFrame);
    Click(d, ids::kLineDotted);
    Click(d, ids::kBindingCheck);
    auto* size = qobject_cast<QLineEdit*>(d.m_layoutPage.GetDlgItem(ids::kBindingSize));
    ASSERT_NE(size, nullptr);
    size->selectAll();
    QTest::keyClicks(size, "10");
    Click(d, ids::kLongEdge);
    ASSERT_EQ(d.m_layoutPage.m_layout.BINDSIZE, 10);
    ASSERT_EQ(d.m_preview.m_nBindingMargin, 6);  // the preview keeps the size less 4
    ASSERT_EQ(d.m_preview.m_bBinding, 1);
    ASSERT_EQ(d.m_preview.m_nLineStyle, 1);
    const Shot s = Grab(d, "4-border-dotted-binding");
    // Binding 10 (margin 6) on a tall sheet's long edge moves its left by
    // 6 x 0.7 = 4: the outer rectangle's left side is at x = 56 + 4 + 5 = 65,
    // drawn dotted.
    int black = 0;
    for (int y = 20; y < 60; ++y) black += s.At(65, y) == kBlack;
    EXPECT_GT(black, 8);
    EXPECT_LT(black, 32);
    EXPECT_EQ(s.At(58, 100), kWhite);  // the binding strip is sheet, not frame
    EXPECT_EQ(s.At(61, 100), kWhite);  // where the frame would be without binding
  });
}

TEST_F(ScreenshotTest, AWatermarkShownOnTheLayoutTab) {
  const std::string name = dlg::ToCp949(QString::fromUtf8("대외비"));
  const std::string values =
      "ANGLE=45\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=0\r\nFNTSZ=150\r\nFNTSHD=30\r\nOUTLINE=0\r\n";
  WriteIni("[LAYOUT]\r\nPAGECOUNT=0\r\nWM1CHK=0\r\n[WM1]\r\nMSG=" + name + "\r\n" + values +
           "[TAB1]\r\nONLYPAGECHECK=0\r\nLIST=1\r\nMSG=" + name + "\r\n" + values);
  Run([](CWizardDlg& d) {
    EXPECT_EQ(GreyPixels(Grab(d, nullptr)), 0);  // loaded but not in use
    Click(d, ids::kUseWatermark1);
    ASSERT_EQ(d.m_preview.m_slots[0].m_bUse, 1);
    ASSERT_EQ(d.m_preview.m_slots[0].m_values.angle, 45);
    const Shot s = Grab(d, "watermark");
    EXPECT_GT(GreyPixels(s), 200);  // the shaded text
  });
}

}  // namespace
