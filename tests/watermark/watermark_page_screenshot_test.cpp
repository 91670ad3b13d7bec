// A watermark tab beside the preview with a rotated Hangul watermark, drawn
// offscreen. The picture is checked for the watermark's ink; with
// VARNEL_SCREENSHOT_DIR set it is also saved there as watermark-tab.png.
#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include "dialog/face_substitutions.h"
#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "preview/preview_widget.h"
#include "res/resource_ids.h"
#include "watermark/watermark_page.h"
#include "watermark/watermark_page_test_support.h"

namespace {

using wmtest::Cp;
using wmtest::Section;

TEST(WatermarkTabScreenshot, RotatedHangulWatermarkBesideTheTab) {
  dlg::InstallFaceSubstitutions();
  dlg::TestSeam::Enable();
  wmtest::TempIni ini;
  ini.Write(Section("WM1", "MSG=" + Cp("대외비")) + Section("WM2", "MSG=" + Cp("사본 COPY")) +
            Section("TAB1",
                    "LIST=2\r\nANGLE=35\r\nXRELPOS=0\r\nYRELPOS=0\r\nFONT=3\r\n"
                    "FNTSZ=140\r\nFNTSHD=50"));
  CPreviewCtrl preview;
  QWidget window;
  window.setWindowTitle("varnel");
  auto* layout = new QHBoxLayout(&window);
  auto* tabArea = new QWidget(&window);
  tabArea->setFixedSize(470, 300);
  auto* previewWidget = new preview::PreviewWidget(&preview, &window);
  previewWidget->setFixedSize(270, 210);
  layout->addWidget(tabArea);
  layout->addWidget(previewWidget, 0, Qt::AlignTop);

  preview.SetActiveTab(1);  // the main dialog does this before it shows tab 1
  CWatermarkPage page(1);
  page.m_pIniPath = &ini.path();
  page.m_pPreview = &preview;
  ASSERT_TRUE(page.Create(tabArea));
  page.show();
  window.show();
  ASSERT_EQ(page.GetListBox(res::wmpage::kList)->GetCurSel(), 2);
  ASSERT_EQ(preview.m_slots[0].m_values.angle, 35);

  const QImage shot = window.grab().toImage();
  const QString dir = qEnvironmentVariable("VARNEL_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(dir + "/watermark-tab.png"));
  }

  // The watermark's grey (50 %) must show inside the preview.
  const QImage inside = previewWidget->grab().toImage();
  const QRgb grey = 0xFF000000u | (preview.m_crShade[0] & 0xFF) << 16 |
                    (preview.m_crShade[0] >> 8 & 0xFF) << 8 | (preview.m_crShade[0] >> 16 & 0xFF);
  int inked = 0;
  for (int y = 0; y < inside.height(); ++y)
    for (int x = 0; x < inside.width(); ++x) inked += inside.pixel(x, y) == grey;
  EXPECT_GT(inked, 50);
  page.DestroyWindow();
}

}  // namespace
