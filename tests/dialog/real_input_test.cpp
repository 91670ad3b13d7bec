// Every control kind under real X mouse and keyboard input: for each action,
// the notifications the dialog's handlers received, in order, and what each
// handler read from its control at that moment; then the control's state.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <functional>
#include <memory>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"
#include "real_input_driver.h"
#include "real_input_recorder.h"

namespace real_input {
namespace {

using Records = std::vector<std::string>;

// One user action from a known state: what the handlers must have seen and
// the state the control is left in.
struct Case {
  const char* name;
  std::function<void(RecorderDialog&)> setup;
  std::function<bool(RecorderDialog&)> act;
  Records expected;
  std::string state;  // as the test's State() reads it after the action
};

class RealInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_TRUE(ShowActive(&dialog)) << "the recording dialog did not become active";
  }
  void TearDown() override {
    Release();
    dialog.DestroyWindow();
  }

  void Run(const std::vector<Case>& cases, const std::function<std::string()>& state) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Past the double-click and type-ahead intervals of the previous case.
      Settle(QApplication::doubleClickInterval() + 250);
      if (c.setup) c.setup(dialog);
      Settle();
      dialog.Take();
      ASSERT_TRUE(c.act(dialog)) << "xdotool failed";
      Settle();
      EXPECT_EQ(dialog.Take(), c.expected);
      EXPECT_EQ(state(), c.state);
    }
  }

  QPoint Row(int listId, int row) const {
    const dlg::ListBox* list = dialog.GetListBox(listId);
    return list->visualItemRect(list->item(row)).center();
  }
  QWidget* Viewport(int listId) const { return dialog.GetListBox(listId)->viewport(); }

  RecorderDialog dialog;
};

// --- List box ----------------------------------------------------------------

std::function<void(RecorderDialog&)> ListAt(int id, int sel) {
  return [id, sel](RecorderDialog& d) {
    d.GetListBox(id)->SetCurSel(sel);
    d.GetListBox(id)->setFocus();
  };
}

TEST_F(RealInput, ListBoxMouse) {
  auto click = [this](int row, std::string mods = "") {
    return [this, row, mods](RecorderDialog&) {
      return Click(Viewport(kShortList), Row(kShortList, row), mods);
    };
  };
  const dlg::ListBox* shortList = dialog.GetListBox(kShortList);
  const QPoint below = shortList->visualItemRect(shortList->item(2)).bottomLeft() + QPoint(10, 8);
  ASSERT_LT(below.y(), Viewport(kShortList)->height()) << "no empty area below the rows";
  const std::vector<Case> cases = {
      {"click a row", ListAt(kShortList, 0), click(1), {"short SelChange sel=1"}, "1"},
      {"click a row of a list without selection",
       ListAt(kShortList, -1),
       click(2),
       {"short SelChange sel=2"},
       "2"},
      {"click the selected row", ListAt(kShortList, 1), click(1), {}, "1"},
      {"click below the rows",
       ListAt(kShortList, 1),
       [&](RecorderDialog&) { return Click(Viewport(kShortList), below); },
       {},
       "1"},
      {"then a row, after a click below",
       ListAt(kShortList, 1),
       [&](RecorderDialog&) {
         if (!Click(Viewport(kShortList), below)) return false;
         Settle(QApplication::doubleClickInterval() + 100);
         return Click(Viewport(kShortList), Row(kShortList, 0));
       },
       {"short SelChange sel=0"},
       "0"},
      {"Ctrl+click on the selected row", ListAt(kShortList, 1), click(1, "ctrl"), {}, "1"},
      {"Ctrl+click on another row",
       ListAt(kShortList, 1),
       click(0, "ctrl"),
       {"short SelChange sel=0"},
       "0"},
      {"drag across the rows",
       ListAt(kShortList, 1),
       [&](RecorderDialog&) {
         return Press(Viewport(kShortList), Row(kShortList, 0)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 2)) && Release();
       },
       {"short SelChange sel=0", "short SelChange sel=1", "short SelChange sel=2"},
       "2"},
      {"drag from a row to below the rows",
       ListAt(kShortList, 0),
       [&](RecorderDialog&) {
         return Press(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), below) && Release();
       },
       {"short SelChange sel=1"},
       "1"},
      {"drag from a row out of the list",
       ListAt(kShortList, 0),
       [&](RecorderDialog& d) {
         return Press(Viewport(kShortList), Row(kShortList, 2)) &&
                MoveTo(d.GetListBox(kShortList),
                       QPoint(d.GetListBox(kShortList)->width() + 30, 5)) &&
                Release();
       },
       {"short SelChange sel=2"},
       "2"},
      {"double-click a row",
       ListAt(kShortList, 0),
       [&](RecorderDialog&) { return DoubleClick(Viewport(kShortList), Row(kShortList, 2)); },
       {"short SelChange sel=2", "short DblClk sel=2"},
       "2"},
      {"double-click the selected row",
       ListAt(kShortList, 1),
       [&](RecorderDialog&) { return DoubleClick(Viewport(kShortList), Row(kShortList, 1)); },
       {"short DblClk sel=1"},
       "1"},
  };
  Run(cases, [this] { return std::to_string(dialog.GetListBox(kShortList)->GetCurSel()); });
}

TEST_F(RealInput, ListBoxKeys) {
  dlg::ListBox* list = dialog.GetListBox(kLongList);
  // One page: the rows that fit the list, less one (the platform's page keeps one row).
  const int shown = list->viewport()->height() / list->visualItemRect(list->item(0)).height();
  ASSERT_GE(shown, 2);
  ASSERT_LT(shown, list->count());
  auto keys = [](std::vector<std::string> k) { return [k](RecorderDialog&) { return Keys(k); }; };
  const std::vector<Case> cases = {
      {"Down", ListAt(kLongList, 0), keys({"Down"}), {"long SelChange sel=1"}, "1"},
      {"Up", ListAt(kLongList, 3), keys({"Up"}), {"long SelChange sel=2"}, "2"},
      {"Up on the first row", ListAt(kLongList, 0), keys({"Up"}), {}, "0"},
      {"End", ListAt(kLongList, 2), keys({"End"}), {"long SelChange sel=11"}, "11"},
      {"Home", ListAt(kLongList, 5), keys({"Home"}), {"long SelChange sel=0"}, "0"},
      {"Down without a selection",
       ListAt(kLongList, -1),
       keys({"Down"}),
       {"long SelChange sel=0"},
       "0"},
      {"typed first letter", ListAt(kLongList, 0), keys({"c"}), {"long SelChange sel=3"}, "3"},
      {"typed letter of the selected row: the next such row",
       ListAt(kLongList, 0),
       keys({"a"}),
       {"long SelChange sel=1"},
       "1"},
      {"typed letter without a row", ListAt(kLongList, 4), keys({"z"}), {}, "4"},
  };
  Run(cases, [list] { return std::to_string(list->GetCurSel()); });

  // Page Down and Page Up move by about a page, one notification each.
  for (const char* key : {"Next", "Prior"}) {
    SCOPED_TRACE(key);
    Settle(600);
    const int from = key[0] == 'N' ? 0 : list->count() - 1;
    ListAt(kLongList, from)(dialog);
    list->scrollToItem(list->item(from));
    Settle();
    dialog.Take();
    ASSERT_TRUE(Keys({key}));
    const int sel = list->GetCurSel();
    EXPECT_EQ(dialog.Take(), Records{"long SelChange sel=" + std::to_string(sel)});
    EXPECT_GE(std::abs(sel - from), shown - 1);
    EXPECT_LE(std::abs(sel - from), shown);
  }
}

}  // namespace
}  // namespace real_input
