#pragma once
// Message boxes as the platform shows them: OK, or Yes/No for a question;
// without a caption of its own the box carries the program's name. A
// question has no cancel: Escape and the close do not answer it.
#include <QWidget>
#include <string_view>

namespace dlg {

// Buttons and icon of a message box, numbered as the platform's.
namespace Mb {
enum : unsigned {
  Ok = 0x0,
  YesNo = 0x4,
  IconStop = 0x10,
  IconQuestion = 0x20,
  IconExclamation = 0x30,
  IconInformation = 0x40,
};
}  // namespace Mb

// Shows `cp949Text` modally over `owner` (the main window when null) and
// returns IDOK (1), IDYES (6) or IDNO (7). An empty caption gives the
// program's name (QCoreApplication::applicationName(): the executable's file
// name without extension unless the program sets one). Answered by the
// TestSeam when it is enabled.
int MessageBox(QWidget* owner, std::string_view cp949Text, unsigned type = Mb::Ok,
               std::string_view cp949Caption = {});

}  // namespace dlg
