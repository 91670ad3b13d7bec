// The other control kinds under real X mouse and keyboard input (check box,
// push buttons, slider, up-down, tab control): for each action, the
// notifications the dialog's handlers received, in order, and what each
// handler read from its control at that moment; then the control's state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <functional>
#include <memory>

#include "dialog/check_box.h"
#include "dialog/real_input_fixture.h"
#include "dialog/tab_control.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"

namespace real_input {
namespace {

// --- Check box, push buttons ------------------------------------------------------

TEST_F(RealInput, CheckBoxAndPushButtons) {
  const QWidget* check = dialog.GetDlgItem(kCheck);
  // Returns a setup step for Run. It also sets the focus, which the Space case needs to reach the
  // check box. The states are 0 unchecked, 1 checked and 2 indeterminate.
  auto checkAt = [](int state) {
    return [state](RecorderDialog& d) {
      d.CheckDlgButton(kCheck, state);
      d.GetDlgItem(kCheck)->setFocus();
    };
  };
  const std::vector<Case> checkCases = {
      {"click on the box",
       checkAt(0),
       [&](RecorderDialog&) { return Click(check, QPoint(6, check->height() / 2)); },
       {"check Clicked check=1"},
       "1"},
      {"click on the text",
       checkAt(1),
       [&](RecorderDialog&) {
         // The middle of the control lies well to the right of the box, so this shows that the
         // label toggles it too.
         return Click(check, QPoint(check->width() / 2, check->height() / 2));
       },
       {"check Clicked check=0"},
       "0"},
      {"Space",
       checkAt(0),
       [](RecorderDialog&) { return Keys({"space"}); },
       {"check Clicked check=1"},
       "1"},
      {"from indeterminate, a click checks",
       checkAt(2),
       [&](RecorderDialog&) { return Click(check, QPoint(6, check->height() / 2)); },
       {"check Clicked check=1"},
       "1"},
  };
  // The last field of each case is compared with this text, read from the control after the
  // action.
  Run(checkCases, [this] { return std::to_string(dialog.IsDlgButtonChecked(kCheck)); });

  auto focus = [](int id) { return [id](RecorderDialog& d) { d.GetDlgItem(id)->setFocus(); }; };
  const QWidget* b = dialog.GetDlgItem(kButtonB);
  // The click starts with the focus on A and must end with it on B, so it has to move the focus as
  // well as press the button. Escape presses nothing: it reaches OnCancel and leaves the focus on
  // A.
  const std::vector<Case> buttonCases = {
      {"click",
       focus(kButtonA),
       [&](RecorderDialog&) { return Click(b, b->rect().center()); },
       {"B Clicked"},
       "B"},
      {"Space on the focused button",
       focus(kButtonA),
       [](RecorderDialog&) { return Keys({"space"}); },
       {"A Clicked"},
       "A"},
      {"Enter on the focused button",
       focus(kButtonB),
       [](RecorderDialog&) { return Keys({"Return"}); },
       {"B Clicked"},
       "B"},
      {"Escape",
       focus(kButtonA),
       [](RecorderDialog&) { return Keys({"Escape"}); },
       {"dialog Cancel"},
       "A"},
  };
  Run(buttonCases, [this] {
    // The state compared here is the focused button, as a push button has no value of its own. "?"
    // stands for a focus anywhere else and so fails the case.
    const int id = dialog.GetDlgCtrlID(QApplication::focusWidget());
    return std::string(id == kButtonA ? "A" : id == kButtonB ? "B" : "?");
  });
}

// --- Slider ----------------------------------------------------------------------

TEST_F(RealInput, Slider) {
  dlg::Trackbar* slider = dialog.GetTrackbar(kSlider);
  auto at = [](int pos) {
    return [pos](RecorderDialog& d) {
      d.GetTrackbar(kSlider)->SetPos(pos);
      d.GetTrackbar(kSlider)->setFocus();
    };
  };
  // Asks the style where the thumb is, in the slider's own coordinates. It is worked out anew on
  // each call, because the thumb moves with the value.
  auto handle = [slider] {
    QStyleOptionSlider option;
    option.initFrom(slider);
    // initFrom copies just the general widget state, so the orientation, range and position have
    // to be filled in here. Without them the style would place the thumb for a default slider.
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
  };
  // The key list is copied into the returned action, which runs later, inside Run.
  auto keys = [](std::vector<std::string> k) { return [k](RecorderDialog&) { return Keys(k); }; };
  // Scroll codes: 0/1 line, 2/3 page, 4 thumb position, 5 thumb track, 6 top, 7 bottom, 8 end.
  const std::vector<Case> cases = {
      {"Right",
       at(50),
       keys({"Right"}),
       {"slider Scroll code=1 pos=51 read=51", "slider Scroll code=8 pos=51 read=51"},
       "51"},
      {"Up",
       at(50),
       keys({"Up"}),
       {"slider Scroll code=0 pos=49 read=49", "slider Scroll code=8 pos=49 read=49"},
       "49"},
      {"Page Down",
       at(50),
       keys({"Next"}),
       {"slider Scroll code=3 pos=60 read=60", "slider Scroll code=8 pos=60 read=60"},
       "60"},
      {"Home",
       at(50),
       keys({"Home"}),
       {"slider Scroll code=6 pos=0 read=0", "slider Scroll code=8 pos=0 read=0"},
       "0"},
      {"End",
       at(50),
       keys({"End"}),
       {"slider Scroll code=7 pos=100 read=100", "slider Scroll code=8 pos=100 read=100"},
       "100"},
      {"Left at the minimum", at(0), keys({"Left"}), {}, "0"},
      {"click on the track right of the thumb: one page",
       at(50),
       [&](RecorderDialog&) { return Click(slider, QPoint(slider->width() - 4, handle().y())); },
       {"slider Scroll code=3 pos=60 read=60", "slider Scroll code=8 pos=60 read=60"},
       "60"},
      {"click on the track left of the thumb: one page",
       at(50),
       [&](RecorderDialog&) { return Click(slider, QPoint(4, handle().y())); },
       {"slider Scroll code=2 pos=40 read=40", "slider Scroll code=8 pos=40 read=40"},
       "40"},
  };
  // In the cases above, Up lowers the position (50 to 49, code 0) and a page moves it by the step
  // of 10 set in OnInitDialog (50 to 60 or 40). Each change is followed by code 8, while Left at 0
  // changes nothing and so records nothing.
  Run(cases, [slider] { return std::to_string(slider->GetPos()); });

  // A drag: thumb track at each move, the handler reading the position shown, then
  // thumb position and end track at the release.
  {
    Settle(600);
    // Called directly, since a drag has to look at the slider halfway and so doesn't fit a Case.
    at(0)(dialog);
    Settle();
    // Drops whatever the setup recorded, so the comparison below sees the drag alone.
    dialog.Take();
    // Taken after the slider has been set to 0, as the press has to land on the thumb; on the
    // track it would page instead.
    const QPoint from = handle();
    ASSERT_TRUE(Press(slider, from));
    ASSERT_TRUE(MoveTo(slider, QPoint(slider->width() / 2, from.y())));
    // Read while the button is still held. The exact value depends on the style's thumb size, so
    // it is checked against a range and then used to build the expected record.
    const int middle = slider->GetPos();
    // Close enough to the right edge to bring the thumb to the maximum, hence the fixed pos=100 in
    // the records.
    ASSERT_TRUE(MoveTo(slider, QPoint(slider->width() - 2, from.y())));
    ASSERT_TRUE(Release());
    EXPECT_GT(middle, 30);
    EXPECT_LT(middle, 70);
    const std::string m = std::to_string(middle);
    EXPECT_EQ(dialog.Take(), (Records{"slider Scroll code=5 pos=" + m + " read=" + m,
                                      "slider Scroll code=5 pos=100 read=100",
                                      "slider Scroll code=4 pos=100 read=100",
                                      "slider Scroll code=8 pos=100 read=100"}));
  }
  // The wheel: one line event per notch (by the lines a notch scrolls) and end track.
  for (int notches : {-1, 1}) {
    SCOPED_TRACE(notches);
    Settle(600);
    at(50)(dialog);
    Settle();
    dialog.Take();
    ASSERT_TRUE(Wheel(slider, handle(), notches));
    // How far a notch moves depends on the scroll-lines setting, so the test takes the new
    // position from the slider. If it were 53, the records would be code=1 pos=53 read=53 and then
    // code=8 pos=53 read=53.
    const int pos = slider->GetPos();
    const std::string p = std::to_string(pos);
    EXPECT_NE(pos, 50);
    EXPECT_EQ(dialog.Take(), (Records{"slider Scroll code=" + std::to_string(pos > 50 ? 1 : 0) +
                                          " pos=" + p + " read=" + p,
                                      "slider Scroll code=8 pos=" + p + " read=" + p}));
  }
}

// --- Up-down -----------------------------------------------------------------------

TEST_F(RealInput, UpDown) {
  const dlg::UpDown* spin = dialog.GetUpDown(kSpin);
  // The focus goes to the buddy edit and not to the arrows, because the Up and Down cases type
  // into it.
  auto at = [](int pos) {
    return [pos](RecorderDialog& d) {
      d.GetUpDown(kSpin)->SetPos(pos);
      d.GetEdit(kBuddy)->setFocus();
    };
  };
  // The arrows are stacked, so a quarter and three quarters of the height hit the middle of each:
  // 7 and 21 for a height of 28.
  const QPoint up(spin->width() / 2, spin->height() / 4);
  const QPoint down(spin->width() / 2, spin->height() * 3 / 4);
  const std::vector<Case> cases = {
      {"click the up arrow",
       at(5),
       [&](RecorderDialog&) { return Click(spin, up); },
       {"buddy EditChange text=6 pos=6"},
       "6"},
      {"click the down arrow",
       at(5),
       [&](RecorderDialog&) { return Click(spin, down); },
       {"buddy EditChange text=4 pos=4"},
       "4"},
      {"click the up arrow at the top",
       at(20),
       [&](RecorderDialog&) { return Click(spin, up); },
       {},
       "20"},
      {"Up in the buddy",
       at(5),
       [](RecorderDialog&) { return Keys({"Up"}); },
       {"buddy EditChange text=6 pos=6"},
       "6"},
      {"Down in the buddy",
       at(5),
       [](RecorderDialog&) { return Keys({"Down"}); },
       {"buddy EditChange text=4 pos=4"},
       "4"},
      {"wheel up over the arrows",
       at(5),
       [&](RecorderDialog&) { return Wheel(spin, up, 1); },
       {"buddy EditChange text=6 pos=6"},
       "6"},
      {"wheel down over the arrows",
       at(5),
       [&](RecorderDialog&) { return Wheel(spin, down, -1); },
       {"buddy EditChange text=4 pos=4"},
       "4"},
  };
  // Compares the buddy's text; the position is covered by the records. At 20, the top of the
  // range, a click leaves the text alone, so no EditChange is expected.
  Run(cases, [this] { return dialog.GetDlgItemText(kBuddy); });

  // Holding an arrow down repeats the step, one notification per step.
  Settle(600);
  at(5)(dialog);
  Settle();
  dialog.Take();
  ASSERT_TRUE(Press(spin, up));
  Settle(1000);
  ASSERT_TRUE(Release());
  const Records seen = dialog.Take();
  // The press itself makes the first step, so three records mean at least two repeats. The exact
  // number depends on timing and is left open.
  ASSERT_GE(seen.size(), 3u) << "no repeat while held";
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The start is 5, so record 0 must read 6, record 1 must read 7 and so on. A skipped or
    // doubled step breaks the sequence.
    const std::string v = std::to_string(6 + static_cast<int>(i));
    EXPECT_EQ(seen[i], "buddy EditChange text=" + v + " pos=" + v);
  }
  // Waits long enough for a repeat to show up if the release had not ended it.
  Settle(500);
  EXPECT_EQ(dialog.Take(), Records{}) << "the repeat goes on after the release";

  // Held and moved off the arrow, it stops repeating; back on it, it goes on.
  Settle(600);
  at(5)(dialog);
  Settle();
  dialog.Take();
  ASSERT_TRUE(Press(spin, down));
  // Leaves the control sideways, 40 pixels past its right edge, with the button still down.
  ASSERT_TRUE(MoveTo(spin, QPoint(spin->width() + 40, spin->height() / 2)));
  Settle(1000);
  // Just the step made by the press may be there. Take also empties the list, so the last check
  // below counts only what came after this point.
  EXPECT_EQ(dialog.Take(), Records{"buddy EditChange text=4 pos=4"}) << "repeats while off";
  ASSERT_TRUE(MoveTo(spin, down));
  Settle(600);
  ASSERT_TRUE(Release());
  // The position was 4 when the pointer left, so there is room for further steps before the
  // minimum of 0.
  EXPECT_FALSE(dialog.Take().empty()) << "no repeat once back on the arrow";
}

// --- Tab control ---------------------------------------------------------------------

TEST_F(RealInput, TabControl) {
  // The clicks go to the inner tab bar, because tabRect gives its rectangles in that widget's
  // coordinates.
  const QTabBar* bar = dialog.GetTabControl(kTabs)->TabBar();
  auto at = [](int tab) {
    return [tab](RecorderDialog& d) {
      d.GetTabControl(kTabs)->SetCurSel(tab);
      d.GetTabControl(kTabs)->setFocus();
    };
  };
  // The rectangle is looked up when the action runs, not when the case table is built.
  auto clickTab = [bar](int tab) {
    return [bar, tab](RecorderDialog&) { return Click(bar, bar->tabRect(tab).center()); };
  };
  // Tabs count from 0, so 2 is "Third". Clicking the current tab or pressing Right on the last one
  // changes no selection and records nothing; the row doesn't wrap around to 0.
  const std::vector<Case> cases = {
      {"click a tab", at(0), clickTab(2), {"tabs SelChange sel=2"}, "2"},
      {"click the current tab", at(1), clickTab(1), {}, "1"},
      {"Right on the focused tab row",
       at(0),
       [](RecorderDialog&) { return Keys({"Right"}); },
       {"tabs SelChange sel=1"},
       "1"},
      {"Left on the focused tab row",
       at(2),
       [](RecorderDialog&) { return Keys({"Left"}); },
       {"tabs SelChange sel=1"},
       "1"},
      {"Right on the last tab", at(2), [](RecorderDialog&) { return Keys({"Right"}); }, {}, "2"},
  };
  Run(cases, [this] { return std::to_string(dialog.GetTabControl(kTabs)->GetCurSel()); });
}

}  // namespace
}  // namespace real_input
