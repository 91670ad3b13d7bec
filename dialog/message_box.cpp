#include "dialog/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <memory>

#include "dialog/cp949.h"
#include "dialog/dialog.h"
#include "dialog/notify.h"
#include "dialog/test_seam.h"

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

// A question has no cancel: only Yes and No (or their keys) answer it, so
// Escape and the window manager's close do nothing, and no close box is offered.
class QuestionBox : public QMessageBox {
 public:
  QuestionBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
      : QMessageBox(icon, caption, text, Yes | No, owner) {
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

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
    std::unique_ptr<QMessageBox> box;
    if (IsYesNo(type))
      box = std::make_unique<QuestionBox>(IconOf(type), caption, text, owner);
    else
      box = std::make_unique<QMessageBox>(IconOf(type), caption, text, QMessageBox::Ok, owner);
    // Some desktop themes put icons on dialog buttons; the platform's boxes
    // have plain text buttons.
    for (QAbstractButton* b : box->buttons()) b->setIcon(QIcon());
    const int button = box->exec();
    answer = button == QMessageBox::Yes ? IDYES : button == QMessageBox::No ? IDNO : IDOK;
  }
  TestSeam::RecordMessage({text, caption, type, answer});
  return answer;
}

}  // namespace dlg
