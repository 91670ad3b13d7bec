// The exchange rules: integers as "%d", the stop at the first field that is
// not a whole number, text limits in bytes, checks, radios, indexes, combo
// strings, and no handler while an exchange runs.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/cp949.h"
#include "dialog/list_box.h"
#include "dialog/test_seam.h"
#include "dialog/exchange_dialog.h"

namespace {
using testing_dialogs::ExchangeDialog;

// Types `text` key by key; QTest::keyClicks takes Latin-1 letters only.
void Type(QWidget* target, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
}

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }
  void TearDown() override { dlg::TestSeam::Reset(); }
  void SetText(int id, const char* utf8) { dialog.GetEdit(id)->setText(QString::fromUtf8(utf8)); }

  ExchangeDialog dialog;
};

TEST_F(Exchange, WritingThenReadingGivesTheMembersBack) {
  dialog.m_nInt = -42;
  dialog.m_nShort = 32767;
  dialog.m_strText = "\xB1\xBC";  // "굴" in code page 949
  dialog.m_nCheck = 1;
  dialog.m_nRadio = 2;
  dialog.m_nList = 1;
  dialog.m_nCombo = 0;
  dialog.m_strPrinter = "Printer";
  ASSERT_TRUE(dialog.UpdateData(false));
  EXPECT_EQ(dialog.GetEdit(1001)->text(), QStringLiteral("-42"));
  EXPECT_EQ(dialog.GetEdit(1003)->text(), QString::fromUtf8("굴"));
  EXPECT_TRUE(dialog.GetButton(1007)->isChecked());
  dialog.m_nInt = dialog.m_nShort = 0;
  dialog.m_strText.clear();
  dialog.m_nCheck = dialog.m_nRadio = dialog.m_nList = dialog.m_nCombo = 9;
  dialog.m_strPrinter.clear();
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.m_nInt, -42);
  EXPECT_EQ(dialog.m_nShort, 32767);
  EXPECT_EQ(dialog.m_strText, "\xB1\xBC");
  EXPECT_EQ(dialog.m_nCheck, 1);
  EXPECT_EQ(dialog.m_nRadio, 2);
  EXPECT_EQ(dialog.m_nList, 1);
  EXPECT_EQ(dialog.m_nCombo, 0);
  EXPECT_EQ(dialog.m_strPrinter, "Printer");
  EXPECT_TRUE(dlg::TestSeam::Messages().empty());
}

TEST_F(Exchange, ReadingTakesWholeNumbersOnly) {
  struct Case {
    const char* text;
    bool accepted;
    int value;
  };
  const Case cases[] = {
      {"7", true, 7},    {" 12 ", true, 12},       {"-3", true, -3},  {"+4", true, 4},
      {"", false, 0},    {"-", false, 0},          {"1.5", false, 0}, {"12a", false, 0},
      {"abc", false, 0}, {"3000000000", false, 0},  // beyond int
  };
  for (const Case& c : cases) {
    dlg::TestSeam::Reset();
    dialog.m_nInt = 99;
    SetText(1001, c.text);
    EXPECT_EQ(dialog.UpdateData(true), c.accepted) << c.text;
    EXPECT_EQ(dialog.m_nInt, c.accepted ? c.value : 99) << c.text;
    EXPECT_EQ(dlg::TestSeam::Messages().size(), c.accepted ? 0u : 1u) << c.text;
  }
  // The 16-bit member refuses what does not fit 16 bits.
  SetText(1001, "1");
  SetText(1002, "40000");
  EXPECT_FALSE(dialog.UpdateData(true));
  SetText(1002, "-32768");
  EXPECT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.m_nShort, -32768);
}

TEST_F(Exchange, ReadingStopsAtTheFirstFieldThatIsNotAWholeNumber) {
  dialog.m_strText = "old";
  dialog.m_nCheck = 0;
  dialog.UpdateData(false);
  SetText(1001, "12");
  SetText(1002, "-");  // a lone minus, as typed into a numeric field
  SetText(1003, "new");
  dialog.CheckDlgButton(1004, 1);
  dialog.GetEdit(1001)->setFocus();

  EXPECT_FALSE(dialog.UpdateData(true));

  EXPECT_EQ(dialog.m_nInt, 12);        // before the field: read
  EXPECT_EQ(dialog.m_strText, "old");  // after it: untouched
  EXPECT_EQ(dialog.m_nCheck, 0);
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  const dlg::ShownMessage& shown = dlg::TestSeam::Messages()[0];
  EXPECT_EQ(shown.text, QStringLiteral("Please enter an integer."));
  EXPECT_EQ(shown.caption, QFileInfo(QCoreApplication::applicationFilePath()).baseName());
  EXPECT_EQ(shown.type & 0xF, dlg::Mb::Ok);
  QLineEdit* field = dialog.GetEdit(1002);
  EXPECT_EQ(dialog.focusWidget(), field);
  EXPECT_EQ(field->selectedText(), QStringLiteral("-"));
  // The focus moved under the exchange: the field's set-focus is not delivered.
  EXPECT_EQ(dialog.Seen(1002, dlg::Notify::SetFocus), 0);
}

TEST_F(Exchange, TextLimitCountsCodePage949Bytes) {
  dialog.m_maxChars = 5;
  dialog.UpdateData(false);  // writing sets the limit on the edit
  QLineEdit* edit = dialog.GetEdit(1003);
  edit->clear();
  edit->setFocus();
  Type(edit, QString::fromUtf8("가나다"));  // 2 bytes each
  EXPECT_EQ(edit->text(), QString::fromUtf8("가나"));
  Type(edit, QStringLiteral("ab"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("가나a"));

  // A longer text set by the program is refused when read, and stops there.
  dialog.m_nCheck = 0;
  dialog.SetDlgItemText(1003, dlg::ToCp949(QString::fromUtf8("가나다")));
  dialog.CheckDlgButton(1004, 1);
  EXPECT_FALSE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.m_nCheck, 0);
  ASSERT_EQ(dlg::TestSeam::Messages().size(), 1u);
  EXPECT_EQ(dlg::TestSeam::Messages()[0].text,
            QStringLiteral("Please enter no more than 5 characters."));
  EXPECT_EQ(dialog.focusWidget(), edit);
  EXPECT_EQ(edit->selectedText(), QString::fromUtf8("가나다"));
}

// A text the program made longer than the limit (a hand-edited name) is
// shown whole; the user may shorten it but not make it longer.
TEST_F(Exchange, AnOverLongTextFromTheProgramCanBeShortenedButNotLengthened) {
  dialog.m_maxChars = 5;
  dialog.UpdateData(false);
  QLineEdit* edit = dialog.GetEdit(1003);
  edit->setFocus();
  dialog.SetDlgItemText(1003, dlg::ToCp949(QString::fromUtf8("가나다")));  // 6 bytes
  ASSERT_EQ(edit->text(), QString::fromUtf8("가나다"));
  edit->end(false);
  Type(edit, QStringLiteral("x"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("가나다"));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QString::fromUtf8("가나"));
  Type(edit, QStringLiteral("ab"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("가나a"));
}

TEST_F(Exchange, CheckValuesOutsideTheRangeBecomeClearWhenWritten) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {100, 0}};
  for (auto [written, shown] : cases) {
    dialog.m_nCheck = written;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1004), shown) << written;
    EXPECT_EQ(dialog.m_nCheck, shown) << written;
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_nCheck, shown) << written;
  }
  // A click on an indeterminate box checks it; the next clears it.
  dialog.m_nCheck = 2;
  dialog.UpdateData(false);
  dialog.GetButton(1004)->click();
  EXPECT_EQ(dialog.IsDlgButtonChecked(1004), 1);
  dialog.GetButton(1004)->click();
  EXPECT_EQ(dialog.IsDlgButtonChecked(1004), 0);
}

TEST_F(Exchange, RadioIndexCoversItsGroupOnly) {
  dialog.GetButton(1008)->click();  // the next group's radio
  for (int value : {0, 2, 1, -1, 3}) {
    dialog.m_nRadio = value;
    dialog.UpdateData(false);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dialog.GetButton(1005 + i)->isChecked(), i == value) << value;
    EXPECT_TRUE(dialog.GetButton(1008)->isChecked()) << value;
    dialog.m_nRadio = 42;
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_nRadio, value == 3 ? -1 : value);
  }
}

TEST_F(Exchange, ListAndComboIndexesOutOfRangeSelectNothing) {
  for (int value : {0, 2, -1, 3, 100}) {
    dialog.m_nList = value;
    dialog.m_nCombo = value;
    dialog.UpdateData(false);
    const int expectedList = value >= 0 && value < 3 ? value : -1;
    const int expectedCombo = value >= 0 && value < 2 ? value : -1;
    EXPECT_EQ(dialog.GetListBox(1010)->GetCurSel(), expectedList) << value;
    EXPECT_EQ(dialog.GetComboBox(1011)->GetCurSel(), expectedCombo) << value;
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_nList, expectedList);
    EXPECT_EQ(dialog.m_nCombo, expectedCombo);
  }
}

TEST_F(Exchange, ComboStringSelectsTheFirstItemBeginningWithTheValue) {
  struct Case {
    const char* written;
    int selected;          // -1: selection left as it was
    const char* editText;  // what the edit field shows
    const char* readBack;
  };
  const Case cases[] = {
      {"7", 1, "70", "70"},        {"9", 2, "90 ", "90 "},  // the trailing blank stays
      {"12", 3, "120", "120"},     {"5", 0, "5", "5"},
      {"al", 4, "Alpha", "Alpha"},  // letter case ignored
      {"195", -1, "195", "195"},   {"77", -1, "77", "77"},
  };
  for (const Case& c : cases) {
    dlg::ComboBox* combo = dialog.GetComboBox(1012);
    combo->SetCurSel(0);
    dialog.m_strSize = c.written;
    dialog.UpdateData(false);
    EXPECT_EQ(combo->GetCurSel(), c.selected == -1 ? 0 : c.selected) << c.written;
    EXPECT_EQ(combo->GetWindowText(), c.editText) << c.written;
    dialog.m_strSize.clear();
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_strSize, c.readBack) << c.written;
  }
  // Without an edit field an unknown value leaves the selection as it was.
  dlg::ComboBox* list = dialog.GetComboBox(1013);
  list->SetCurSel(1);
  dialog.m_strPrinter = "zz";
  dialog.UpdateData(false);
  EXPECT_EQ(list->GetCurSel(), 1);
  dialog.m_strPrinter = "te";
  dialog.UpdateData(false);
  EXPECT_EQ(list->GetCurSel(), 0);
  list->SetCurSel(-1);
  dialog.UpdateData(true);
  EXPECT_EQ(dialog.m_strPrinter, "");  // nothing selected reads empty
}

TEST_F(Exchange, NoHandlerRunsWhileAnExchangeRuns) {
  QApplication::processEvents();  // the activation's own focus notice goes first
  dialog.m_seen.clear();
  dialog.m_order.clear();
  // Every exchanged control changes in the writing.
  dialog.m_nInt = 5;
  dialog.m_nShort = 6;
  dialog.m_strText = "abc";
  dialog.m_nCheck = 1;
  dialog.m_nRadio = 1;
  dialog.m_nList = 2;
  dialog.m_nCombo = 1;
  dialog.m_strSize = "12";
  dialog.m_strPrinter = "Printer";
  dialog.m_nSpin = 8;
  ASSERT_TRUE(dialog.UpdateData(false));
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.SeenTotal(), 0);
  // The same change made by the program outside an exchange notifies, update first.
  dialog.SetDlgItemText(1001, "6");
  ASSERT_EQ(dialog.m_order.size(), 2u);
  EXPECT_EQ(dialog.m_order[0], std::make_pair(1001, dlg::Notify::EditUpdate));
  EXPECT_EQ(dialog.m_order[1], std::make_pair(1001, dlg::Notify::EditChange));
}

TEST_F(Exchange, WritingAnUnchangedTextKeepsTheCaret) {
  dialog.m_nInt = 40;
  dialog.UpdateData(false);
  QLineEdit* edit = dialog.GetEdit(1001);
  edit->setCursorPosition(1);
  dialog.UpdateData(false);
  EXPECT_EQ(edit->cursorPosition(), 1);
}

}  // namespace
