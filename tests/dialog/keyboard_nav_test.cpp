// The keyboard paths of the dialogs under real X key events: Tab and
// Shift+Tab through every template, radio groups entered with Tab and moved
// with the arrow keys, and the message boxes' keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/message_box.h"
#include "dialog/notify.h"
#include "dialog/tab_control.h"
#include "dialog/keyboard_desk.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "watermark/watermark_font_dlg.h"

namespace varnel::keyboard {
namespace {

using dlg::ControlTemplate;
using dlg::DialogTemplate;
using dlg::Kind;

// A dialog of a template whose controls are all enabled, with the last radio
// of each group checked, so that entering a group at its checked button
// differs from entering it at its first.
class OpenDialog : public dlg::Dialog {
 public:
  explicit OpenDialog(const DialogTemplate& t) : Dialog(t) {}

  struct Click {
    int id;
    int checked;  // the state the handler read
    bool operator==(const Click&) const = default;
  };
  std::vector<Click> clicks;

  void Open() {
    Create(nullptr);
    for (const ControlTemplate& c : Template().controls) {
      if (c.id == -1) continue;
      EnableDlgItem(c.id, true);
      if (c.kind == Kind::RadioButton)
        Bind(c.id, dlg::Notify::Clicked, [this, id = c.id] {
          clicks.push_back({id, IsDlgButtonChecked(id)});
        });
    }
    for (const std::vector<int>& group : RadioGroups(Template())) CheckDlgButton(group.back(), 1);
  }

  // The ids of each group's radio buttons, in template order.
  static std::vector<std::vector<int>> RadioGroups(const DialogTemplate& t) {
    std::vector<std::vector<int>> groups;
    bool open = false;
    for (const ControlTemplate& c : t.controls) {
      if (c.style & dlg::Style::Group) open = false;
      if (c.kind != Kind::RadioButton) {
        open = false;
        continue;
      }
      if (!open) groups.emplace_back();
      groups.back().push_back(c.id);
      open = true;
    }
    return groups;
  }
};

// What Tab visits, read from the template alone: its tab-stop controls that
// are shown, in template order, and each radio group once at its checked
// (here: last) button.
std::vector<int> ExpectedStops(const DialogTemplate& t) {
  std::vector<int> stops;
  bool inGroup = false;
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const ControlTemplate& c = t.controls[i];
    const bool groupStart = (c.style & dlg::Style::Group) != 0;
    if (c.kind == Kind::RadioButton) {
      if (inGroup && !groupStart) continue;
      std::size_t last = i;
      while (last + 1 < t.controls.size() && t.controls[last + 1].kind == Kind::RadioButton &&
             !(t.controls[last + 1].style & dlg::Style::Group))
        ++last;
      stops.push_back(t.controls[last].id);
      inGroup = true;
      continue;
    }
    inGroup = false;
    if ((c.style & dlg::Style::TabStop) && !(c.style & dlg::Style::Hidden)) stops.push_back(c.id);
  }
  return stops;
}

// Presses `key` once per stop and notes where the focus is after each.
std::vector<int> Walk(const std::string& key, std::size_t count) {
  std::vector<int> seen;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(Keys({key}));
    seen.push_back(FocusedId());
  }
  return seen;
}

// Tab from the first stop visits every stop in order and comes back to the
// first; Shift+Tab goes the same way backwards.
void ExpectTabOrder(dlg::Dialog& d, const std::vector<int>& stops) {
  ASSERT_GE(stops.size(), 1u);
  ASSERT_TRUE(Activate(&d));
  d.GetDlgItem(stops.front())->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(PumpUntil([&] { return FocusedId() == stops.front(); }));
  std::vector<int> forward(stops.begin() + 1, stops.end());
  forward.push_back(stops.front());
  EXPECT_EQ(Walk("Tab", stops.size()), forward);
  std::vector<int> backward(stops.rbegin(), stops.rend());
  EXPECT_EQ(Walk("shift+Tab", stops.size()), backward);
}

class TemplateTabOrder : public testing::TestWithParam<int> {};

TEST_P(TemplateTabOrder, TabAndShiftTabFollowTheTemplate) {
  const DialogTemplate* t = res::FindTemplate(GetParam());
  ASSERT_NE(t, nullptr);
  OpenDialog d(*t);
  d.Open();
  ExpectTabOrder(d, ExpectedStops(*t));
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplateTabOrder,
                         testing::Values(100, 102, 130, 132, 134, 138, 140, 141, 144, 145, 150),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Template" + std::to_string(info.param);
                         });

TEST(DialogTabOrder, FontDialogKeepsTheShadeComboInTemplateOrder) {
  // The shade list is replaced by the dialog's own owner-drawn combo when the
  // dialog is built; the replacement takes the template's place.
  CWatermarkFontDlg d;
  d.Create(nullptr);
  ExpectTabOrder(d, {1, 2, 1040, 1041, 1042, 1048});
  d.DestroyWindow();
}

TEST(DialogTabOrder, ShownPageFollowsTheControlThatHoldsIt) {
  OpenDialog main(res::MainDialogTemplate());
  main.Open();
  OpenDialog page(res::LayoutPageTemplate());
  page.Create(main.GetDlgItem(res::wizard::kTab));
  for (const ControlTemplate& c : page.Template().controls)
    if (c.id != -1) page.EnableDlgItem(c.id, true);
  page.move(1, 35);
  page.show();
  std::vector<int> stops;
  for (int id : ExpectedStops(main.Template())) {
    stops.push_back(id);
    if (id != res::wizard::kTab) continue;
    for (int inner : ExpectedStops(page.Template())) stops.push_back(inner);
  }
  // The page's radios have no checked button here: each group is entered at its first.
  for (const std::vector<int>& group : OpenDialog::RadioGroups(page.Template()))
    std::replace(stops.begin(), stops.end(), group.back(), group.front());
  ExpectTabOrder(main, stops);
  page.DestroyWindow();
}

// --- Radio groups ------------------------------------------------------------

TEST(RadioGroupKeys, ArrowsMoveWrapCheckAndNotifyOnce) {
  OpenDialog d(res::LayoutPageTemplate());
  d.Open();
  using namespace res::layout;
  ASSERT_TRUE(Activate(&d));
  // Into the border group from the paper combo before it: its checked button.
  d.CheckDlgButton(kBorderFrame, 0);
  d.CheckDlgButton(kBorderBox, 1);
  d.GetDlgItem(kPaper)->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return FocusedId() == kPaper; }));
  ASSERT_TRUE(Keys({"Tab"}));
  EXPECT_EQ(FocusedId(), kBorderBox);
  EXPECT_TRUE(d.clicks.empty()) << "entering a group checks nothing";

  struct Step {
    const char* key;
    int focused;  // and checked, the one notification naming it
  };
  const Step steps[] = {
      {"Down", kBorderFrame}, {"Down", kBorderNone},  // wraps from the last to the first
      {"Up", kBorderFrame},                           // and back
      {"Right", kBorderNone}, {"Left", kBorderFrame}, {"Up", kBorderBox},
  };
  for (const Step& s : steps) {
    d.clicks.clear();
    ASSERT_TRUE(Keys({s.key}));
    EXPECT_EQ(FocusedId(), s.focused) << s.key;
    for (int id : {kBorderNone, kBorderBox, kBorderFrame})
      EXPECT_EQ(d.IsDlgButtonChecked(id), id == s.focused ? 1 : 0) << s.key << " " << id;
    EXPECT_EQ(d.clicks, (std::vector<OpenDialog::Click>{{s.focused, 1}})) << s.key;
  }
  // The arrows stay inside the group: the line group keeps its choice.
  EXPECT_EQ(d.IsDlgButtonChecked(kLineDotted), 1);

  // Space on the checked button tells its dialog again; it stays checked.
  d.clicks.clear();
  ASSERT_TRUE(Keys({"space"}));
  EXPECT_EQ(d.clicks, (std::vector<OpenDialog::Click>{{kBorderBox, 1}}));

  // A click checks a button of another group once, and focuses it.
  d.clicks.clear();
  QWidget* solid = d.GetDlgItem(kLineSolid);
  ASSERT_TRUE(Click(solid, QPoint(6, solid->height() / 2)));
  EXPECT_EQ(d.clicks, (std::vector<OpenDialog::Click>{{kLineSolid, 1}}));
  EXPECT_EQ(d.IsDlgButtonChecked(kLineDotted), 0);
  EXPECT_EQ(FocusedId(), kLineSolid);
}

// Every group of every template: Tab from the stop before it enters it at its
// checked button; Down walks it, wrapping, and Up walks back, each key
// checking the button it reaches with one notification.
class TemplateRadioGroups : public testing::TestWithParam<int> {};

TEST_P(TemplateRadioGroups, EnteredAtTheCheckedButtonAndWalkedWithArrows) {
  const DialogTemplate& t = *res::FindTemplate(GetParam());
  OpenDialog d(t);
  d.Open();
  ASSERT_TRUE(Activate(&d));
  const std::vector<int> stops = ExpectedStops(t);
  for (const std::vector<int>& group : OpenDialog::RadioGroups(t)) {
    SCOPED_TRACE("group of " + std::to_string(group.front()));
    const auto at = std::find(stops.begin(), stops.end(), group.back());
    ASSERT_NE(at, stops.end());
    const int before = at == stops.begin() ? stops.back() : *(at - 1);
    d.GetDlgItem(before)->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return FocusedId() == before; }));
    d.clicks.clear();
    ASSERT_TRUE(Keys({"Tab"}));
    EXPECT_EQ(FocusedId(), group.back());
    EXPECT_TRUE(d.clicks.empty());
    const auto walk = [&](const char* key, std::size_t index) {
      d.clicks.clear();
      ASSERT_TRUE(Keys({key}));
      EXPECT_EQ(FocusedId(), group[index]) << key;
      EXPECT_EQ(d.clicks, (std::vector<OpenDialog::Click>{{group[index], 1}})) << key;
      for (int id : group) EXPECT_EQ(d.IsDlgButtonChecked(id), id == group[index] ? 1 : 0) << key;
    };
    for (std::size_t i = 0; i < group.size(); ++i) walk("Down", i);  // from the last: wraps first
    for (std::size_t i = group.size() - 1; i-- > 0;) walk("Up", i);
    walk("Up", group.size() - 1);  // and from the first back to the last
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplateWithRadios, TemplateRadioGroups,
                         testing::Values(102, 130, 132, 140, 141, 144, 145),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Template" + std::to_string(info.param);
                         });

TEST(RadioGroupKeys, DisabledButtonsAreSteppedOver) {
  OpenDialog d(res::LayoutPageTemplate());
  d.Open();
  using namespace res::layout;
  d.CheckDlgButton(kBorderFrame, 0);
  d.CheckDlgButton(kBorderNone, 1);
  d.EnableDlgItem(kBorderBox, false);
  ASSERT_TRUE(Activate(&d));
  d.GetDlgItem(kBorderNone)->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return FocusedId() == kBorderNone; }));
  ASSERT_TRUE(Keys({"Down"}));
  EXPECT_EQ(FocusedId(), kBorderFrame);
  EXPECT_EQ(d.IsDlgButtonChecked(kBorderFrame), 1);
  EXPECT_EQ(d.IsDlgButtonChecked(kBorderBox), 0);
}

// --- Message boxes -------------------------------------------------------------

// Shows a message box and, while it is up, presses `keys`, one chord at a
// time; returns what the box answered, or 0 when it was still up after the
// keys (it is then answered with Return).
int AnswerBox(unsigned type, const std::vector<std::string>& keys, bool* stayedUp,
              bool* closeBox = nullptr) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  *stayedUp = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = nullptr;
    PumpUntil([&] { return (box = QApplication::activeModalWidget()) != nullptr; });
    if (!box || !Activate(box)) return;
    if (closeBox) *closeBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    for (const std::string& key : keys) {
      Keys({key});
      Pump(milliseconds(200));  // a button's mnemonic clicks after a short animation
    }
    if (QApplication::activeModalWidget() == box) {
      *stayedUp = true;
      Keys({"Return"});
    }
  });
  return dlg::MessageBox(&owner, "Question?", type);
}

TEST(MessageBoxKeys, YesNoAnswersOnlyYesOrNo) {
  const unsigned yesNo = dlg::Mb::YesNo | dlg::Mb::IconExclamation;
  struct Case {
    std::vector<std::string> keys;
    int answer;
    bool stayedUp;
  };
  const Case cases[] = {
      {{"Escape"}, dlg::IDYES, true},  // Return then takes the default, Yes
      {{"alt+F4"}, dlg::IDYES, true},  // the window manager's close
      {{"Escape", "alt+F4", "y"}, dlg::IDYES, false},
      {{"n"}, dlg::IDNO, false},
  };
  for (const Case& c : cases) {
    bool stayedUp = false;
    bool closeBox = true;
    EXPECT_EQ(AnswerBox(yesNo, c.keys, &stayedUp, &closeBox), c.answer) << c.keys.front();
    EXPECT_EQ(stayedUp, c.stayedUp) << c.keys.front();
    EXPECT_FALSE(closeBox) << "a question offers no close box";
  }
}

TEST(MessageBoxKeys, OkBoxClosesWithEscape) {
  bool stayedUp = false;
  EXPECT_EQ(AnswerBox(dlg::Mb::Ok, {"Escape"}, &stayedUp), dlg::IDOK);
  EXPECT_FALSE(stayedUp);
}

}  // namespace
}  // namespace varnel::keyboard
