// Selection lists under real X mouse and keyboard input: for each action, the
// notifications the dialog's handlers received, in order, and what each
// handler read from its control at that moment; then the list's state.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/real_input_fixture.h"

namespace real_input {
namespace {

// --- List box ----------------------------------------------------------------

// The list at row `sel` with the focus; with `resetTo`, its SelChange handler
// then selects that row again each time, as a page that refuses the choice.
std::function<void(RecorderDialog&)> ListAt(int id, int sel,
                                            std::optional<int> resetTo = std::nullopt) {
  // Captures by value, because the returned function runs later, when the case is reached and the
  // arguments of this call are gone.
  return [id, sel, resetTo](RecorderDialog& d) {
    // A `sel` of -1 leaves the list without a selection. Anything the handlers record during this
    // setup does not count, since Run empties the record before it acts.
    d.GetListBox(id)->SetCurSel(sel);
    // Passed on even when empty: the cases of a test share one dialog, so a refusing handler set
    // by one case has to be switched off by the next. An empty value differs from -1, with which
    // the handler clears the selection.
    d.ResetOnSelChange(id, resetTo);
    d.GetListBox(id)->setFocus();
  };
}

// The selected row, and the current row (where the keys move from) when it is
// another one.
std::string ListState(const dlg::ListBox* list) {
  // Selection 1 with current row 1 reads "1"; selection 0 with current row 1 would read "0
  // current=1". The expected states in the tables have no "current=" part, so each case also
  // checks that the two rows agree, even after a handler has changed the selection.
  const int sel = list->GetCurSel();
  return std::to_string(sel) +
         (list->currentRow() == sel ? "" : " current=" + std::to_string(list->currentRow()));
}

TEST_F(RealInput, ListBoxMouse) {
  // The row's position is looked up when the action runs, not when the table is built, so it fits
  // the list as it is laid out at that moment. The row and modifiers are copied into the inner
  // function, which outlives this call.
  auto click = [this](int row, std::string mods = "") {
    return [this, row, mods](RecorderDialog&) {
      return Click(Viewport(kShortList), Row(kShortList, row), mods);
    };
  };
  const dlg::ListBox* shortList = dialog.GetListBox(kShortList);
  // Ten pixels in from the left and eight under the bottom edge of row 2, in viewport coordinates.
  const QPoint below = shortList->visualItemRect(shortList->item(2)).bottomLeft() + QPoint(10, 8);
  // With a shorter list this point would lie outside the viewport, and the cases that use it would
  // click something else.
  ASSERT_LT(below.y(), Viewport(kShortList)->height()) << "no empty area below the rows";
  // The records are compared as a whole, so a missing, extra or reordered notification fails the
  // case. Only a change of selection is reported: from row 0 a click on row 1 expects one record,
  // while a click on row 1 when it is already selected expects an empty list.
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
         // Without this wait the two clicks could count as one double-click. The first click adds
         // no record, so only the change from row 1 to row 0 is expected.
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
         // Starts at row 1: the press selects row 0, then each move selects the row it reaches,
         // which gives 0, 1, 2. Every step settles before the next, so the middle row gets its own
         // notification instead of being skipped. The release adds none.
         return Press(Viewport(kShortList), Row(kShortList, 0)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 2)) && Release();
       },
       {"short SelChange sel=0", "short SelChange sel=1", "short SelChange sel=2"},
       "2"},
      {"drag from a row to below the rows",
       ListAt(kShortList, 0),
       [&](RecorderDialog&) {
         // The press changes row 0 to row 1 and makes the only record; dragging on into the empty
         // area must neither clear the selection nor move it.
         return Press(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), below) && Release();
       },
       {"short SelChange sel=1"},
       "1"},
      {"drag from a row out of the list",
       ListAt(kShortList, 0),
       [&](RecorderDialog& d) {
         // The target is given in the list's own coordinates, 30 pixels past its right edge, so
         // the pointer leaves the widget with the button still down. Row 2, selected by the press,
         // has to stay.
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
      // The handler refuses: it selects the first row again each time.
      {"click a row, the handler sets the old row back",
       ListAt(kShortList, 0, 0),
       click(1),
       {"short SelChange sel=1"},
       "0"},
      {"press a row and move within it, the handler sets the old row back",
       ListAt(kShortList, 0, 0),
       [&](RecorderDialog&) {
         // After the press the handler has put row 0 back, so the row under the pointer is no
         // longer the selected one. Small moves inside that row must not select it again, or a
         // page that refuses a choice would be asked about it repeatedly during one press.
         return Press(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 1) + QPoint(4, 1)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 1) + QPoint(8, 2)) && Release();
       },
       {"short SelChange sel=1"},
       "0"},
      {"drag across the rows, the handler sets the old row back",
       ListAt(kShortList, 0, 0),
       [&](RecorderDialog&) {
         // The press reports row 1 and the handler returns to row 0; the move reports row 2 and
         // the handler returns again. The last move stays within row 2 and so adds nothing: a new
         // report needs a new row under the pointer, not just a different selection.
         return Press(Viewport(kShortList), Row(kShortList, 1)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 2)) &&
                MoveTo(Viewport(kShortList), Row(kShortList, 2) + QPoint(4, 1)) && Release();
       },
       {"short SelChange sel=1", "short SelChange sel=2"},
       "0"},
      {"double-click a row, the handler sets the old row back",
       ListAt(kShortList, 0, 0),
       [&](RecorderDialog&) { return DoubleClick(Viewport(kShortList), Row(kShortList, 2)); },
       {"short SelChange sel=2", "short DblClk sel=0"},
       "0"},
      {"double-click the selected row",
       ListAt(kShortList, 1),
       [&](RecorderDialog&) { return DoubleClick(Viewport(kShortList), Row(kShortList, 1)); },
       {"short DblClk sel=1"},
       "1"},
  };
  Run(cases, [this] { return ListState(dialog.GetListBox(kShortList)); });
}

TEST_F(RealInput, ListBoxKeys) {
  dlg::ListBox* list = dialog.GetListBox(kLongList);
  // One page: the rows that fit the list, less one (the platform's page keeps one row).
  const int shown = list->viewport()->height() / list->visualItemRect(list->item(0)).height();
  // A page is accepted as shown - 1 rows or more, so at least two rows must fit for that to demand
  // any movement at all.
  ASSERT_GE(shown, 2);
  // From one end the list can move count - 1 rows at most. Keeping `shown` below the count leaves
  // room for a full page, which would otherwise be cut short at the other end.
  ASSERT_LT(shown, list->count());
  // Keys sends the chords one at a time and settles after each, so a handler has finished with the
  // first key before the second arrives. The refusing cases below depend on this.
  auto keys = [](std::vector<std::string> k) { return [k](RecorderDialog&) { return Keys(k); }; };
  // Where the handler resets the row, the next key has to start from the row it set. With a reset
  // to 5, End from row 0 reports 11 and falls back to 5, then Down reports 6 and falls back to 5
  // again. With a reset to 2, two Downs both report 3. After a typed "c" reports row 3 and the
  // handler returns to 0, Down reports 1, not 4.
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
      // The handler refuses: it selects a row of its own each time.
      {"Down, the handler sets the old row back",
       ListAt(kLongList, 2, 2),
       keys({"Down"}),
       {"long SelChange sel=3"},
       "2"},
      {"Down twice, the handler sets the old row back each time",
       ListAt(kLongList, 2, 2),
       keys({"Down", "Down"}),
       {"long SelChange sel=3", "long SelChange sel=3"},
       "2"},
      {"End then Down, the handler selects another row",
       ListAt(kLongList, 0, 5),
       keys({"End", "Down"}),
       {"long SelChange sel=11", "long SelChange sel=6"},
       "5"},
      {"Down, the handler clears the selection",
       ListAt(kLongList, 2, -1),
       keys({"Down"}),
       {"long SelChange sel=3"},
       "-1"},
      {"typed first letter then Down, the handler sets the old row back",
       ListAt(kLongList, 0, 0),
       keys({"c", "Down"}),
       {"long SelChange sel=3", "long SelChange sel=1"},
       "0"},
  };
  Run(cases, [list] { return ListState(list); });

  // Page Down and Page Up move by about a page, one notification each.
  for (const char* key : {"Next", "Prior"}) {
    SCOPED_TRACE(key);
    // These two keys do not go through Run, because their target row depends on the height of the
    // list, so the loop does the waiting, setup and clearing of records itself.
    Settle(600);
    // Page Down starts at the first row and Page Up at the last, so each has the whole list ahead
    // of it.
    const int from = key[0] == 'N' ? 0 : list->count() - 1;
    // Leaving out the reset row also switches off the refusing handler of the table's last case,
    // which would otherwise send the selection back to row 0.
    ListAt(kLongList, from)(dialog);
    list->scrollToItem(list->item(from));
    Settle();
    // Drops what the setup may have recorded, so that the comparison below sees the key's
    // notification alone.
    dialog.Take();
    ASSERT_TRUE(Keys({key}));
    const int sel = list->GetCurSel();
    EXPECT_EQ(dialog.Take(), Records{"long SelChange sel=" + std::to_string(sel)});
    // With five rows shown, a move of four or five passes. The absolute difference serves both
    // directions: from row 11 up to row 7 is also four.
    EXPECT_GE(std::abs(sel - from), shown - 1);
    EXPECT_LE(std::abs(sel - from), shown);
  }
}

// --- Combo boxes --------------------------------------------------------------

std::function<void(RecorderDialog&)> ComboAt(int id, int sel,
                                             std::optional<int> resetTo = std::nullopt) {
  return [id, sel, resetTo](RecorderDialog& d) {
    d.ResetOnSelChange(id, resetTo);
    // Several cases end with the list still open. It is closed here so that the next case's click
    // or F4 opens it, rather than reaching a list that is already up.
    d.GetComboBox(id)->hidePopup();
    d.GetComboBox(id)->SetCurSel(sel);
    d.GetComboBox(id)->setFocus();
  };
}

std::string ComboState(const dlg::ComboBox* combo) {
  // Gives for example "sel=1 text=Two open". The text is read from the control separately from the
  // index, so a box that moved its selection but still showed the old text would fail.
  return "sel=" + std::to_string(combo->GetCurSel()) + " text=" + combo->GetWindowText() +
         (combo->view()->isVisible() ? " open" : "");
}

// A click on row `row` of the combo's open list.
bool ClickListRow(const dlg::ComboBox* combo, int row) {
  QAbstractItemView* view = combo->view();
  // A list that failed to open ends the case here as a failed action; otherwise the click would
  // land on whatever is at that place.
  if (!view->isVisible()) return false;
  // visualRect answers in the coordinates of the view's viewport, so the viewport, not the view or
  // the combo, has to be the widget clicked.
  return Click(view->viewport(), view->visualRect(combo->model()->index(row, 0)).center());
}

// The pointer over row `row` of the combo's open list, no button pressed.
bool HoverListRow(const dlg::ComboBox* combo, int row) {
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) return false;
  // Only moves the pointer, which lets the cases tell marking a row apart from choosing it.
  return MoveTo(view->viewport(), view->visualRect(combo->model()->index(row, 0)).center());
}

TEST_F(RealInput, ComboBoxes) {
  const dlg::ComboBox* dropList = dialog.GetComboBox(kDropList);
  const dlg::ComboBox* dropDown = dialog.GetComboBox(kDropDown);
  auto keys = [](std::vector<std::string> k) { return [k](RecorderDialog&) { return Keys(k); }; };
  auto clickBox = [](const dlg::ComboBox* c) {
    // The arrow end of the box: on a drop-down a click in its edit field only edits.
    return Click(c, QPoint(c->width() - 6, c->height() / 2));
  };
  // A row is reported when it is chosen, and confirming it afterwards reports nothing more: in the
  // Alt+Down case the two Downs report items 1 and 2, and Return only closes the list. With the
  // handler resetting to item 0, both Downs start from 0, so both report item 1 and the box ends
  // at "One".
  const std::vector<Case> listCases = {
      {"click opens the list",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) { return clickBox(dropList); },
       {},
       "sel=0 text=One open"},
      {"click opens, click on a row chooses it",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) { return clickBox(dropList) && ClickListRow(dropList, 2); },
       {"droplist SelChange sel=2 text=Three"},
       "sel=2 text=Three"},
      {"click on the row already chosen",
       ComboAt(kDropList, 1),
       [&](RecorderDialog&) { return clickBox(dropList) && ClickListRow(dropList, 1); },
       {},
       "sel=1 text=Two"},
      // A key that moves the selection in the open list chooses at once, as
      // the platform notifies; the list stays open, Enter then chooses nothing new.
      {"F4 opens, Down in the open list chooses and the list stays open",
       ComboAt(kDropList, 0),
       keys({"F4", "Down"}),
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two open"},
      {"Alt+Down opens, Down Down Enter",
       ComboAt(kDropList, 0),
       keys({"alt+Down", "Down", "Down", "Return"}),
       {"droplist SelChange sel=1 text=Two", "droplist SelChange sel=2 text=Three"},
       "sel=2 text=Three"},
      {"Up on the first item of the open list",
       ComboAt(kDropList, 0),
       keys({"F4", "Up"}),
       {},
       "sel=0 text=One open"},
      {"End, then Home in the open list",
       ComboAt(kDropList, 2),
       keys({"F4", "End", "Home"}),
       {"droplist SelChange sel=4 text=Five", "droplist SelChange sel=0 text=One"},
       "sel=0 text=One open"},
      {"Escape after moving closes and keeps the item moved to",
       ComboAt(kDropList, 0),
       keys({"F4", "Down", "Escape"}),
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
      {"F4 and Escape without moving",
       ComboAt(kDropList, 1),
       keys({"F4", "Escape"}),
       {},
       "sel=1 text=Two"},
      // The pointer hovering marks a row for a click or Enter, and chooses nothing.
      {"hovering over the open list, then Escape",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) {
         // Two rows are hovered to show that passing from one to the other reports nothing either.
         // Escape then leaves item 0, unlike after a Down key, whose item was already chosen when
         // Escape came.
         return clickBox(dropList) && HoverListRow(dropList, 3) && HoverListRow(dropList, 2) &&
                Keys({"Escape"});
       },
       {},
       "sel=0 text=One"},
      {"hovering over a row, then Enter chooses it",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) {
         // The hover marks item 3 without a record; the single record comes from Return, which
         // takes the marked row and not the one still selected.
         return clickBox(dropList) && HoverListRow(dropList, 3) && Keys({"Return"});
       },
       {"droplist SelChange sel=3 text=Four"},
       "sel=3 text=Four"},
      // The handler refuses: it selects the first item again each time.
      {"Down twice in the open list, the handler sets the old item back",
       ComboAt(kDropList, 0, 0),
       keys({"F4", "Down", "Down", "Return"}),
       {"droplist SelChange sel=1 text=Two", "droplist SelChange sel=1 text=Two"},
       "sel=0 text=One"},
      {"Down in the open list, then a click on the row moved to",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) {
         // Down has already chosen item 1, so the click on that same row closes the list without a
         // second record.
         return clickBox(dropList) && Keys({"Down"}) && ClickListRow(dropList, 1);
       },
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
      {"Down on the closed box",
       ComboAt(kDropList, 0),
       keys({"Down"}),
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
      {"Up on the first item", ComboAt(kDropList, 0), keys({"Up"}), {}, "sel=0 text=One"},
      {"End, then Home",
       ComboAt(kDropList, 2),
       keys({"End", "Home"}),
       {"droplist SelChange sel=4 text=Five", "droplist SelChange sel=0 text=One"},
       "sel=0 text=One"},
      {"typed prefix",
       ComboAt(kDropList, 0),
       keys({"f"}),
       {"droplist SelChange sel=3 text=Four"},
       "sel=3 text=Four"},
      {"typed prefix in the open list chooses, the list stays open",
       ComboAt(kDropList, 0),
       keys({"F4", "t"}),
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two open"},
      {"typed prefix in the open list, Enter",
       ComboAt(kDropList, 0),
       keys({"F4", "t", "Return"}),
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
      {"typed prefix again: the next such item",
       ComboAt(kDropList, 3),
       keys({"f"}),
       {"droplist SelChange sel=4 text=Five"},
       "sel=4 text=Five"},
      {"wheel down over the closed box",
       ComboAt(kDropList, 0),
       [&](RecorderDialog&) { return Wheel(dropList, dropList->rect().center(), -1); },
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
      {"wheel up over the closed box",
       ComboAt(kDropList, 2),
       [&](RecorderDialog&) { return Wheel(dropList, dropList->rect().center(), 1); },
       {"droplist SelChange sel=1 text=Two"},
       "sel=1 text=Two"},
  };
  Run(listCases, [dropList] { return ComboState(dropList); });

  // ComboAt closes only the combo it is given, so the table above has to end with the drop list
  // closed, as its wheel cases do, or its popup could cover this box. In the typed prefix case "2"
  // passes over 12 and reaches 20, the first match; the records are compared after Return, so the
  // case fixes that there is one notification, not which of the keys caused it.
  const std::vector<Case> editCases = {
      {"click on the arrow opens, a click on a row chooses it",
       ComboAt(kDropDown, 0),
       [&](RecorderDialog&) { return clickBox(dropDown) && ClickListRow(dropDown, 3); },
       {"dropdown SelChange sel=3 text=24"},
       "sel=3 text=24"},
      {"Alt+Down opens, Down Enter",
       ComboAt(kDropDown, 0),
       keys({"alt+Down", "Down", "Return"}),
       {"dropdown SelChange sel=1 text=12"},
       "sel=1 text=12"},
      {"F4 opens, Down in the open list chooses and fills the edit field",
       ComboAt(kDropDown, 1),
       keys({"F4", "Down"}),
       {"dropdown SelChange sel=2 text=20"},
       "sel=2 text=20 open"},
      {"Escape after moving keeps the item moved to",
       ComboAt(kDropDown, 1),
       keys({"F4", "Down", "Escape"}),
       {"dropdown SelChange sel=2 text=20"},
       "sel=2 text=20"},
      {"F4 opens, a typed prefix marks an item, Enter chooses it",
       ComboAt(kDropDown, 0),
       keys({"F4", "2", "Return"}),
       {"dropdown SelChange sel=2 text=20"},
       "sel=2 text=20"},
      {"Down in the edit field",
       ComboAt(kDropDown, 1),
       keys({"Down"}),
       {"dropdown SelChange sel=2 text=20"},
       "sel=2 text=20"},
      {"wheel over the closed box",
       ComboAt(kDropDown, 1),
       [&](RecorderDialog&) { return Wheel(dropDown, dropDown->rect().center(), -1); },
       {"dropdown SelChange sel=2 text=20"},
       "sel=2 text=20"},
  };
  Run(editCases, [dropDown] { return ComboState(dropDown); });
}

}  // namespace
}  // namespace real_input
