/*
 * Checks the launcher without opening a window. RunLauncher gets a callback that stores each
 * caption and text it would show, so its exit code and message can be compared afterwards.
 * MakeLauncherMessageBox is tested apart from it, by reading the properties of the box it builds.
 */
#include "linux/qt_launcher.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <vector>

namespace quorbit {
namespace {

struct Shown {
  QString caption;
  QString text;
};

TEST(QtLauncher, SaysTheSystemIsNotSupportedAndEndsWith0) {
  std::vector<Shown> shown;
  const int exitCode = RunLauncher([&](const QString& c, const QString& t) {
    shown.push_back({c, t});
  });
  EXPECT_EQ(exitCode, 0);
  // Stops the test unless exactly one message was recorded, since the lines below read shown[0].
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("지원되지 않는 OS 입니다."));
  // The caption is the application's name, which Qt takes from the executable's file name.
  EXPECT_EQ(shown[0].caption, QCoreApplication::applicationName());
  EXPECT_EQ(shown[0].caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

TEST(QtLauncher, TheMessageBoxHasTheCaptionTheTextAndOneOkButton) {
  const auto box = MakeLauncherMessageBox("quorbit", QString::fromUtf8("지원되지 않는 OS 입니다."));
  EXPECT_EQ(box->windowTitle(), "quorbit");
  EXPECT_EQ(box->text(), QString::fromUtf8("지원되지 않는 OS 입니다."));
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace quorbit
