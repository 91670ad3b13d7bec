// The about box: template 100 with its texts and icon, closed by its OK
// button, centred over the window that owns it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/about_dlg.h"
#include "app/icon_loader.h"
#include "dialog/test_seam.h"
#include "res/resource_ids.h"

namespace {

class AboutDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    app::InstallIconLoader();
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
  }
  void TearDown() override { dlg::TestSeam::Reset(); }
};

TEST_F(AboutDlgTest, ShowsItsTextsAndIconAndItsOkButtonClosesIt) {
  QWidget owner;
  owner.setGeometry(200, 150, 500, 400);
  owner.show();

  bool checked = false;
  dlg::TestSeam::QueueModal(
      [&](dlg::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Dorrin Halvey 프린터 마법사란?"));
        QStringList texts;
        bool iconShown = false;
        for (QLabel* label : d.findChildren<QLabel*>()) {
          texts << label->text();
          if (!label->pixmap().isNull()) iconShown = true;
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8("Dorrin Halvey 프린터 마법사 1.12")));
        EXPECT_TRUE(iconShown);
        const QPoint centre = d.frameGeometry().center();
        EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
        checked = true;
        d.GetPushButton(res::about::kOk)->click();
      },
      /*result if the click did not end it*/ 99);

  CAboutDlg about(&owner);
  EXPECT_EQ(about.DoModal(), dlg::IDOK);
  EXPECT_TRUE(checked);
  ASSERT_EQ(dlg::TestSeam::Dialogs().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Dialogs()[0].templateId, res::kAboutDialog);
}

// Enter presses its default button; Escape cancels it, as in every modal box.
TEST_F(AboutDlgTest, EnterAndEscapeCloseIt) {
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    dlg::TestSeam::QueueModal(
        [key](dlg::Dialog& d) {
          QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
          QCoreApplication::sendEvent(&d, &press);
        },
        99);
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), key == Qt::Key_Return ? dlg::IDOK : dlg::IDCANCEL) << key;
  }
}

}  // namespace
