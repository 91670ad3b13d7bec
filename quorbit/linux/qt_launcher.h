// The launcher on Linux: there is no Windows version to query, so the decision always takes
// the row of an unknown platform and the user is told that the system is not supported.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

namespace quorbit {

// Shows one message box with the caption and the text and returns when it is closed.
using MessageBoxFn = std::function<void(const QString& caption, const QString& text)>;

// The launcher's message box: caption, text, no icon, one OK button.
std::unique_ptr<QMessageBox> MakeLauncherMessageBox(const QString& caption, const QString& text);
// Runs MakeLauncherMessageBox modally.
void ShowLauncherMessage(const QString& caption, const QString& text);

// The launcher's whole run: applies the decision to this platform, with the application's name
// as the message box caption. Returns the exit code, always 0.
int RunLauncher(const MessageBoxFn& showMessage);

}  // namespace quorbit
