#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "cp949.h"
#include "dialog.h"
#include "notify.h"
#include "test_seam.h"

namespace dlg {
namespace {

QMessageBox::Icon IconOf(unsigned type) {
  switch (type & 0xF0u) {
    case Mb::IconStop:
      return QMessageBox::Critical;
    case Mb::IconQuestion:
      return QMessageBox::Question;
    case Mb::IconExclamation:
      return QMessageBox::Warning;
    case Mb::IconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

bool IsYesNo(unsigned type) {
  return (type & 0xFu) == Mb::YesNo;
}

}  // namespace

int MessageBox(QWidget* owner, std::string_view cp949Text, unsigned type,
               std::string_view cp949Caption) {
  const QString text = FromCp949(cp949Text);
  const QString caption =
      cp949Caption.empty() ? QCoreApplication::applicationName() : FromCp949(cp949Caption);
  int answer = 0;
  if (TestSeam::IsEnabled()) {
    answer = TestSeam::TakeMessageBoxAnswer().value_or(IsYesNo(type) ? IDNO : IDOK);
  } else {
    if (!owner) owner = Dialog::MainWnd();
    QMessageBox box(IconOf(type), caption, text,
                    IsYesNo(type) ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    // Some desktop themes put icons on dialog buttons; the platform's boxes
    // have plain text buttons.
    for (QAbstractButton* b : box.buttons()) b->setIcon(QIcon());
    const int button = box.exec();
    answer = button == QMessageBox::Yes ? IDYES : button == QMessageBox::No ? IDNO : IDOK;
  }
  TestSeam::RecordMessage({text, caption, type, answer});
  return answer;
}

}  // namespace dlg
