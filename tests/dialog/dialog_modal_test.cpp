// Modal runs: results for OK, Cancel, Escape, Enter and the close box,
// centring over the owner, window styles, and message boxes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "dialog/test_seam.h"
#include "dialog/exchange_dialog.h"

namespace {
using testing_dialogs::ExchangeDialog;

// Shared set-up for the modal tests. The seam's state is static, so it is reset on both sides of
// each test; otherwise answers queued or messages recorded by one test could show up in the next.
class Modal : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
  }
  void TearDown() override {
    dlg::TestSeam::Reset();
    // One test below switches the seam off to run the real loop, so it is switched on again here
    // whatever the test did.
    dlg::TestSeam::Enable();
  }
};

// Queues the action first and then blocks in DoModal, which runs it against the open dialog. 99
// comes back only if the action leaves the dialog open, and it differs from the OK (1) and Cancel
// (2) results, so a missed key or click can't pass for a real answer.
int RunWith(ExchangeDialog& dialog, std::function<void(dlg::Dialog&)> action) {
  dlg::TestSeam::QueueModal(std::move(action), /*result if not ended*/ 99);
  return dialog.DoModal();
}

TEST_F(Modal, ButtonsKeysAndTheCloseBoxGiveThePlatformsResults) {
  struct Case {
    const char* what;
    std::function<void(dlg::Dialog&)> action;
    int result;
  };
  // Each action is one user gesture. The last row does nothing and must give 99, which shows that
  // the 1s and 2s of the other rows come from the gesture itself.
  const Case cases[] = {
      {"OK button", [](dlg::Dialog& d) { QTest::mouseClick(d.GetPushButton(1), Qt::LeftButton); },
       1},
      {"Cancel button",
       [](dlg::Dialog& d) { QTest::mouseClick(d.GetPushButton(2), Qt::LeftButton); }, 2},
      {"Escape", [](dlg::Dialog& d) { QTest::keyClick(d.GetEdit(1001), Qt::Key_Escape); }, 2},
      {"Enter: default button",
       [](dlg::Dialog& d) { QTest::keyClick(d.GetEdit(1001), Qt::Key_Return); }, 1},
      {"Enter on a focused Cancel",
       [](dlg::Dialog& d) {
         // With the focus on Cancel, Return presses that button and gives 2; from the edit field
         // in the row above it presses the default button and gives 1.
         d.GetPushButton(2)->setFocus();
         QTest::keyClick(d.GetPushButton(2), Qt::Key_Return);
       },
       2},
      {"close box", [](dlg::Dialog& d) { d.close(); }, 2},
      {"nothing", [](dlg::Dialog&) {}, 99},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so no member or result carries over from the previous gesture.
    ExchangeDialog dialog;
    EXPECT_EQ(RunWith(dialog, c.action), c.result) << c.what;
    EXPECT_FALSE(dialog.IsCreated()) << c.what;  // the controls live only during the run
    EXPECT_EQ(dialog.parentWidget(), nullptr);
  }
}

TEST_F(Modal, OkReadsBackAndStaysOpenWhenTheReadingFails) {
  ExchangeDialog dialog;
  dialog.m_nInt = 5;
  int initialText = -1;
  const int result = RunWith(dialog, [&](dlg::Dialog& d) {
    initialText = d.GetEdit(1001)->text().toInt();  // OnInitDialog wrote the members
    d.GetEdit(1001)->setText(QStringLiteral("x"));
    // "x" is not a whole number, so the read-back fails, one message is recorded and the run goes
    // on. The second click reads 17 and ends the run with IDOK.
    d.GetPushButton(1)->click();  // refused: the dialog stays
    EXPECT_TRUE(d.isVisible());
    d.GetEdit(1001)->setText(QStringLiteral("17"));
    d.GetPushButton(1)->click();
  });
  EXPECT_EQ(initialText, 5);
  EXPECT_EQ(result, dlg::IDOK);
  EXPECT_EQ(dialog.m_nInt, 17);
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text, QStringLiteral("Please enter an integer."));
  // Cancel does not read back.
  dialog.m_nInt = 1;
  // The same object runs again. The 3 typed here goes away with the controls, because Cancel ends
  // the run without an exchange, and the member keeps its 1.
  RunWith(dialog, [](dlg::Dialog& d) {
    d.GetEdit(1001)->setText(QStringLiteral("3"));
    d.GetPushButton(2)->click();
  });
  EXPECT_EQ(dialog.m_nInt, 1);
}

// The main dialog and pages: Enter and Escape do nothing.
class QuietDialog : public ExchangeDialog {
 protected:
  // Neither override calls the base class, so nothing ends the dialog; the counters show that the
  // keys still reached the handlers.
  void OnOK() override { ++m_okCalls; }
  void OnCancel() override { ++m_cancelCalls; }

 public:
  int m_okCalls = 0;
  int m_cancelCalls = 0;
};

TEST_F(Modal, OverriddenOkAndCancelKeepTheDialogOpenOnEnterAndEscape) {
  QuietDialog dialog;
  dlg::TestSeam::QueueModal(
      [&](dlg::Dialog& d) {
        QTest::keyClick(d.GetEdit(1001), Qt::Key_Escape);
        QTest::keyClick(d.GetEdit(1001), Qt::Key_Return);  // the default button is 1: OnOK
        EXPECT_TRUE(d.isVisible());
      },
      42);
  // 42 is the result queued for a run that its action did not end, so getting it back proves that
  // neither key closed the dialog.
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_EQ(dialog.m_okCalls, 1);
  EXPECT_EQ(dialog.m_cancelCalls, 1);
}

TEST_F(Modal, RunsAgainFromScratchAndRecordsEachRun) {
  ExchangeDialog dialog;
  int inits = 0;
  for (int i = 0; i < 2; ++i) {
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& d) {
          // A failed ASSERT returns from this lambda only, not from the test. The count is then
          // not raised, and the check of inits after the loop fails too.
          ASSERT_NE(d.GetEdit(1001), nullptr);
          ++inits;
        },
        dlg::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), dlg::IDCANCEL);
  }
  EXPECT_EQ(inits, 2);
  ASSERT_EQ(dlg::TestSeam::Dialogs().size(), 2u);
  EXPECT_EQ(dlg::TestSeam::Dialogs()[0].templateId, 910);
  EXPECT_EQ(dlg::TestSeam::Dialogs()[0].caption, QStringLiteral("Exchange"));
  // Unanswered, the seam cancels after OnInitDialog.
  EXPECT_EQ(dialog.DoModal(), dlg::IDCANCEL);
}

TEST_F(Modal, OpensCentredOverItsOwnerWithCaptionAndCloseBoxOnly) {
  QWidget owner;
  owner.setGeometry(100, 80, 800, 600);
  owner.show();
  ExchangeDialog dialog(&owner);
  QRect seen;
  Qt::WindowFlags flags;
  // Position and flags are copied while the dialog is open, since they are to be checked as they
  // stand during the run.
  RunWith(dialog, [&](dlg::Dialog& d) {
    seen = d.geometry();
    flags = d.windowFlags();
    d.EndDialog(dlg::IDOK);
  });
  // QRect::center works in whole pixels: for the owner, x runs from 100 to 899 and y from 80 to
  // 679, giving (499, 379).
  EXPECT_EQ(seen.center(), owner.geometry().center());
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(Modal, MainDialogIsCentredOnTheScreenWithAMinimiseBox) {
  const dlg::DialogTemplate tmpl = {.id = 930,
                                    .cx = 331,
                                    .cy = 263,
                                    .caption = "Main",
                                    .style = dlg::DialogStyle::Caption | dlg::DialogStyle::SysMenu |
                                             dlg::DialogStyle::MinimizeBox |
                                             dlg::DialogStyle::AppWindow,
                                    .controls = {}};
  dlg::Dialog main(tmpl);
  dlg::Dialog::SetMainWnd(&main);
  QRect seen;
  Qt::WindowFlags flags;
  // No fallback result is passed and the action doesn't end the dialog; only the geometry and
  // flags matter here, so DoModal's result is ignored.
  dlg::TestSeam::QueueModal([&](dlg::Dialog& d) {
    seen = d.geometry();
    flags = d.windowFlags();
  });
  main.DoModal();
  // The main window is a local of this test, so its registration is taken back before it is
  // destroyed.
  dlg::Dialog::SetMainWnd(nullptr);
  // The available area leaves out space the desktop reserves, such as a task bar, so its centre
  // can differ from that of the full screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(seen.center(), screen.center());
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(Modal, TheRealModalLoopEndsWithEndDialogsResult) {
  dlg::TestSeam::Enable(false);  // exec() for real; the click arrives through the event queue
  ExchangeDialog dialog;
  // The controls exist only during a run, so the click can't be made before DoModal. A queued call
  // waits until the modal loop handles events, and by then GetPushButton finds the button.
  QMetaObject::invokeMethod(
      &dialog, [&] { dialog.GetPushButton(1)->click(); }, Qt::QueuedConnection);
  EXPECT_EQ(dialog.DoModal(), dlg::IDOK);
  ExchangeDialog second;
  QMetaObject::invokeMethod(
      &second, [&] { QTest::keyClick(second.GetEdit(1001), Qt::Key_Escape); },
      Qt::QueuedConnection);
  EXPECT_EQ(second.DoModal(), dlg::IDCANCEL);
}

TEST_F(Modal, MessageBoxesAnswerFromTheSeamWithTheProgramNameAsCaption) {
  dlg::TestSeam::QueueMessageBoxAnswer(dlg::IDYES);
  // The text is given as code page 949 bytes and recorded as Unicode, which the check of shown[0]
  // below confirms. This box takes the one queued answer; the three after it fall back to the
  // seam's defaults.
  EXPECT_EQ(
      dlg::MessageBox(nullptr, "\xBB\xE8\xC1\xA6?", dlg::Mb::YesNo | dlg::Mb::IconExclamation),
      dlg::IDYES);
  EXPECT_EQ(dlg::MessageBox(nullptr, "done"), dlg::IDOK);                   // unanswered OK box
  EXPECT_EQ(dlg::MessageBox(nullptr, "sure?", dlg::Mb::YesNo), dlg::IDNO);  // unanswered question
  EXPECT_EQ(dlg::MessageBox(nullptr, "x", dlg::Mb::Ok, "Own"), dlg::IDOK);
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("삭제?"));
  EXPECT_EQ(shown[0].caption, QCoreApplication::applicationName());
  // Without this, the comparison above would also pass if both names were empty.
  EXPECT_FALSE(shown[0].caption.isEmpty());
  EXPECT_EQ(shown[3].caption, QStringLiteral("Own"));
}

}  // namespace
