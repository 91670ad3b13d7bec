// What notifies and what does not: the user's actions notify, the program's
// selections and check states do not, an edit's text changes always do.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/cp949.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/test_seam.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"
#include "dialog/exchange_dialog.h"

namespace {
using dlg::Notify;
using testing_dialogs::ExchangeDialog;

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.m_seen.clear();
    dialog.m_order.clear();
    dialog.m_shows.clear();
  }
  ExchangeDialog dialog;
};

TEST_F(Notifications, EditNotifiesForTypingProgramAndUpDown) {
  QLineEdit* edit = dialog.GetEdit(1001);
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("12"));
  EXPECT_EQ(dialog.Seen(1001, Notify::EditUpdate), 2);
  EXPECT_EQ(dialog.Seen(1001, Notify::EditChange), 2);
  edit->setText(QStringLiteral("7"));
  EXPECT_EQ(dialog.Seen(1001, Notify::EditUpdate), 3);

  dlg::UpDown* spin = dialog.GetUpDown(1016);
  ASSERT_EQ(spin->GetBuddy(), dialog.GetEdit(1015));
  spin->SetRange(4, 30);
  dialog.SetDlgItemText(1015, "29");
  const int before = dialog.Seen(1015, Notify::EditUpdate);
  spin->Step(+1);
  EXPECT_EQ(dialog.GetEdit(1015)->text(), QStringLiteral("30"));
  EXPECT_EQ(dialog.Seen(1015, Notify::EditUpdate), before + 1);
  spin->Step(+1);  // at the top: nothing changes, nothing notifies
  EXPECT_EQ(dialog.GetEdit(1015)->text(), QStringLiteral("30"));
  EXPECT_EQ(dialog.Seen(1015, Notify::EditUpdate), before + 1);
}

// A program's text set quietly reaches the edit and notifies nothing; the
// same text set plainly notifies as typing does.
TEST_F(Notifications, QuietlySetTextNotifiesNothing) {
  const int update = dialog.Seen(1001, Notify::EditUpdate);
  const int change = dialog.Seen(1001, Notify::EditChange);
  dialog.SetDlgItemTextQuietly(1001, "42");
  EXPECT_EQ(dialog.GetEdit(1001)->text(), QStringLiteral("42"));
  EXPECT_EQ(dialog.Seen(1001, Notify::EditUpdate), update);
  EXPECT_EQ(dialog.Seen(1001, Notify::EditChange), change);
  dialog.SetDlgItemText(1001, "43");
  EXPECT_EQ(dialog.Seen(1001, Notify::EditUpdate), update + 1);
}

TEST_F(Notifications, UpDownStepsItsBuddyWithinTheRange) {
  dlg::UpDown* spin = dialog.GetUpDown(1016);
  QLineEdit* buddy = dialog.GetEdit(1015);
  struct Case {
    int lower, upper;
    const char* text;
    int arrow;
    const char* expected;
  };
  const Case cases[] = {
      {-150, 150, "150", +1, "150"},  // no wrap at the top
      {-150, 150, "-150", -1, "-150"}, {-150, 150, "20", -1, "19"}, {4, 30, "4", +1, "5"},
      {4, 30, "0", +1, "5"},  // out of range text: from the last position (clamped)
      {4, 30, "x", -1, "4"},           {10, 0, "5", +1, "4"},  // an inverted range: up goes towards
                                                               // `upper`
  };
  for (const Case& c : cases) {
    spin->SetRange(c.lower, c.upper);
    spin->SetPos(c.lower);
    buddy->setText(QString::fromLatin1(c.text));
    spin->Step(c.arrow);
    EXPECT_EQ(buddy->text(), QString::fromLatin1(c.expected)) << c.text << " " << c.arrow;
  }
  // The arrow keys in the buddy step too.
  spin->SetRange(-150, 150);
  buddy->setText(QStringLiteral("3"));
  buddy->setFocus();
  QTest::keyClick(buddy, Qt::Key_Up);
  EXPECT_EQ(buddy->text(), QStringLiteral("4"));
  QTest::keyClick(buddy, Qt::Key_Down);
  QTest::keyClick(buddy, Qt::Key_Down);
  EXPECT_EQ(buddy->text(), QStringLiteral("2"));
}

TEST_F(Notifications, ComboEditUpdateOnlyForTypingSelChangeOnlyForTheUser) {
  dlg::ComboBox* combo = dialog.GetComboBox(1012);
  combo->SetCurSel(2);          // program: nothing
  combo->SetWindowText("abc");  // program: nothing
  EXPECT_EQ(dialog.SeenTotal(), 0);
  combo->lineEdit()->setFocus();
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("9"));
  EXPECT_EQ(dialog.Seen(1012, Notify::ComboEditUpdate), 1);
  EXPECT_EQ(dialog.Seen(1012, Notify::ComboEditChange), 1);
  QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next item
  EXPECT_EQ(dialog.Seen(1012, Notify::SelChange), 1);
  EXPECT_EQ(dialog.Seen(1012, Notify::ComboEditUpdate), 1);  // picking is not typing

  dlg::ComboBox* list = dialog.GetComboBox(1011);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.Seen(1011, Notify::SelChange), 1);
}

TEST_F(Notifications, ListSelChangeOnlyForTheUser) {
  dlg::ListBox* list = dialog.GetListBox(1010);
  list->SetCurSel(1);
  list->AddString("d");
  list->DeleteString(1);  // the selected one: nothing stays selected
  EXPECT_EQ(list->GetCurSel(), -1);
  list->InsertString(0, "z");
  EXPECT_EQ(dialog.SeenTotal(), 0);
  const QRect item = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(dialog.Seen(1010, Notify::SelChange), 1);
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(list->GetText(2), "c");  // z, a, c, d
  // Ctrl+click on the selected row does not leave the list without a selection.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, item.center());
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(list->selectedItems().size(), 1);
}

// Many rows at once: appended in order (a sorted list sorts them in), code
// page 949 decoded, the selection kept, and no notification.
TEST_F(Notifications, ListRowsAddedAtOnceAsOneByOne) {
  dlg::ListBox* list = dialog.GetListBox(1010);
  list->SetCurSel(1);
  const std::string korean = dlg::ToCp949(QString::fromUtf8("대외비"));
  list->AddStrings({"x", korean, "y"});
  EXPECT_EQ(dialog.SeenTotal(), 0);
  EXPECT_EQ(list->GetCurSel(), 1);
  ASSERT_EQ(list->GetCount(), 6);
  EXPECT_EQ(list->GetText(3), "x");
  EXPECT_EQ(list->item(4)->text(), QString::fromUtf8("대외비"));
  EXPECT_EQ(list->GetText(5), "y");

  dlg::ListBox sorted(nullptr, true);
  sorted.AddString("b");
  sorted.AddStrings({"c", "A", "a"});
  EXPECT_EQ(sorted.GetText(0), "A");
  EXPECT_EQ(sorted.GetText(1), "a");
  EXPECT_EQ(sorted.GetText(2), "b");
  EXPECT_EQ(sorted.GetText(3), "c");
}

TEST_F(Notifications, ButtonClickedForTheUserNotForCheckStatesSet) {
  dialog.CheckDlgButton(1004, 1);
  dialog.CheckRadioButton(1005, 1007, 1006);
  EXPECT_EQ(dialog.IsDlgButtonChecked(1006), 1);
  EXPECT_EQ(dialog.SeenTotal(), 0);
  QTest::mouseClick(dialog.GetButton(1004), Qt::LeftButton);
  EXPECT_EQ(dialog.Seen(1004, Notify::Clicked), 1);
  EXPECT_EQ(dialog.IsDlgButtonChecked(1004), 0);
  dialog.GetButton(1004)->setFocus();
  QTest::keyClick(dialog.GetButton(1004), Qt::Key_Space);
  EXPECT_EQ(dialog.Seen(1004, Notify::Clicked), 2);
  // Clicking the radio that is already checked still reports the click.
  QTest::mouseClick(dialog.GetButton(1006), Qt::LeftButton);
  EXPECT_EQ(dialog.Seen(1006, Notify::Clicked), 1);
}

TEST_F(Notifications, SliderScrollsForUserMovesWithThePlatformsKeys) {
  dlg::Trackbar* slider = dialog.GetTrackbar(1014);
  slider->setRange(-90, 90);
  slider->setPageStep(10);
  slider->setSingleStep(1);
  slider->SetPos(0);  // program: no scroll event
  EXPECT_TRUE(dialog.m_scrolls.empty());
  slider->setFocus();
  struct Case {
    Qt::Key key;
    int code;
    int pos;
  };
  const Case cases[] = {
      {Qt::Key_Right, dlg::kLineDown, 1},     {Qt::Key_Left, dlg::kLineUp, 0},
      {Qt::Key_Up, dlg::kLineUp, -1},         {Qt::Key_Down, dlg::kLineDown, 0},
      {Qt::Key_PageDown, dlg::kPageDown, 10}, {Qt::Key_PageUp, dlg::kPageUp, 0},
      {Qt::Key_Home, dlg::kTop, -90},         {Qt::Key_End, dlg::kBottom, 90},
  };
  for (const Case& c : cases) {
    dialog.m_scrolls.clear();
    QTest::keyClick(slider, c.key);
    ASSERT_EQ(dialog.m_scrolls.size(), 2u) << c.key;
    // The handler already reads the new position from the slider.
    EXPECT_EQ(dialog.m_scrolls[0], std::make_pair(c.code, c.pos)) << c.key;
    EXPECT_EQ(dialog.m_scrolls[1], std::make_pair(int(dlg::kEndTrack), c.pos)) << c.key;
  }
}

TEST_F(Notifications, EditSetFocusIsReported) {
  dialog.GetEdit(1002)->setFocus();
  EXPECT_EQ(dialog.Seen(1002, Notify::SetFocus), 1);
}

TEST_F(Notifications, PageLearnsWhenItIsShownOrHiddenEvenInsideAHiddenParent) {
  QWidget host;
  ExchangeDialog page;
  page.Create(&host);
  EXPECT_TRUE(page.m_shows.empty());  // created hidden: nothing to tell
  page.show();
  page.show();  // already shown: no second notice
  page.hide();
  page.hide();
  page.setVisible(true);
  EXPECT_EQ(page.m_shows, (std::vector<bool>{true, false, true}));
  host.show();  // the parent appearing is not the page's own show
  EXPECT_EQ(page.m_shows.size(), 3u);
  page.DestroyWindow();
  EXPECT_EQ(page.m_shows.size(), 3u);
}

TEST_F(Notifications, TabSelChangeOnlyForTheUser) {
  const dlg::DialogTemplate tmpl = {
      .id = 920,
      .cx = 100,
      .cy = 80,
      .controls = {{.id = 1000, .kind = dlg::Kind::Tab, .x = 0, .y = 0, .cx = 100, .cy = 80}}};
  dlg::Dialog host(tmpl);
  int changes = 0;
  host.Bind(1000, Notify::SelChange, [&] { ++changes; });
  host.Create(nullptr);
  dlg::TabControl* tab = host.GetTabControl(1000);
  tab->InsertItem(0, QStringLiteral("A"));
  tab->InsertItem(1, QStringLiteral("B"));
  EXPECT_EQ(tab->SetCurSel(1), 0);
  EXPECT_EQ(changes, 0);
  tab->TabBar()->setCurrentIndex(0);  // as a click on the tab does
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tab->GetCurSel(), 0);
}

}  // namespace
