#include "linux/qt_launcher.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStringDecoder>

#include "launcher/launch_decision.h"

namespace quorbit {

std::unique_ptr<QMessageBox> MakeLauncherMessageBox(const QString& caption, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);
  return box;
}

void ShowLauncherMessage(const QString& caption, const QString& text) {
  MakeLauncherMessageBox(caption, text)->exec();
}

int RunLauncher(const MessageBoxFn& showMessage) {
  // Unset, the application name is the executable's file name, as for the Windows caption.
  const QString caption = QCoreApplication::applicationName();
  Launch(
      kPlatformNotWindows, 0,
      [](std::string_view commandLine) {
        // Relative to the current directory; the launcher does not wait or look at the result.
        QProcess::startDetached(
            QString::fromLocal8Bit(commandLine.data(), qsizetype(commandLine.size())));
      },
      [&](std::string_view text) {
        QStringDecoder fromCp949("windows-949");
        showMessage(caption, fromCp949(QByteArrayView(text.data(), qsizetype(text.size()))));
      });
  return 0;
}

}  // namespace quorbit
