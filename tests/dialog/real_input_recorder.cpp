/*
 * Builds the dialog that real input is sent to and turns what its controls report into short text
 * records. The constructor binds handlers by control id, except for the slider, whose scrolling
 * arrives through OnHScroll, and the up-down, whose steps show up as edits of its buddy. The
 * handlers read the control while the notification is still running and pass the result to Record,
 * which appends it to m_records until Take hands the list over. OnInitDialog sets the ranges and
 * tabs, which the template doesn't carry.
 */
#include "real_input_recorder.h"

#include <QLineEdit>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/list_box.h"
#include "dialog/tab_control.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"

namespace real_input {
namespace {
namespace S = dlg::Style;
using dlg::Kind;
using dlg::Notify;
constexpr std::uint32_t kStop = S::TabStop;
}  // namespace

const dlg::DialogTemplate& RecorderTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. kSpin is listed right after kBuddy, since AutoBuddy in Win32 takes the control before
  // it, and it starts at the buddy's right edge: 140 + 40 = 180.
  static const dlg::DialogTemplate t = {
      .id = 950,
      .cx = 260,
      .cy = 170,
      .caption = "Recorder",
      .style = dlg::DialogStyle::Caption | dlg::DialogStyle::SysMenu,
      .controls = {
          {.id = kLongList,
           .kind = Kind::ListBox,
           .x = 5,
           .y = 5,
           .cx = 60,
           .cy = 45,
           .style = S::Notify | S::VScroll | S::Border | kStop,
           .items = {"Apple", "Apricot", "Banana", "Cherry", "Date", "Elder", "Fig", "Grape",
                     "Kiwi", "Lemon", "Mango", "Nut"}},
          {.id = kShortList,
           .kind = Kind::ListBox,
           .x = 70,
           .y = 5,
           .cx = 60,
           .cy = 45,
           .style = S::Notify | S::Border | kStop,
           .items = {"Alpha", "Beta", "Gamma"}},
          {.id = kDropList,
           .kind = Kind::ComboDropList,
           .x = 5,
           .y = 56,
           .cx = 60,
           .cy = 60,
           .style = S::VScroll | kStop,
           .items = {"One", "Two", "Three", "Four", "Five"}},
          {.id = kDropDown,
           .kind = Kind::ComboDropDown,
           .x = 70,
           .y = 56,
           .cx = 60,
           .cy = 60,
           .style = S::VScroll | kStop,
           .items = {"10", "12", "20", "24", "36"}},
          {.id = kCheck,
           .kind = Kind::CheckBox,
           .text = "Check",
           .x = 140,
           .y = 5,
           .cx = 50,
           .cy = 10,
           .style = kStop},
          {.id = kSlider,
           .kind = Kind::Slider,
           .x = 140,
           .y = 20,
           .cx = 110,
           .cy = 15,
           .style = S::Horizontal | kStop},
          {.id = kBuddy,
           .kind = Kind::Edit,
           .x = 140,
           .y = 40,
           .cx = 40,
           .cy = 14,
           .style = S::Border | kStop},
          {.id = kSpin,
           .kind = Kind::UpDown,
           .x = 180,
           .y = 40,
           .cx = 10,
           .cy = 14,
           .style = S::AutoBuddy | S::SetBuddyInt | S::AlignRight | S::ArrowKeys},
          {.id = kTabs, .kind = Kind::Tab, .x = 5, .y = 80, .cx = 125, .cy = 40, .style = kStop},
          {.id = kButtonA,
           .kind = Kind::PushButton,
           .text = "A",
           .x = 140,
           .y = 60,
           .cx = 50,
           .cy = 14,
           .style = kStop},
          {.id = kButtonB,
           .kind = Kind::PushButton,
           .text = "B",
           .x = 195,
           .y = 60,
           .cx = 50,
           .cy = 14,
           .style = kStop},
      }};
  return t;
}

RecorderDialog::RecorderDialog() : Dialog(RecorderTemplate()) {
  for (int id : {kLongList, kShortList}) {
    // Copied into the handlers below, which run long after this loop variable is gone.
    const std::string who = id == kLongList ? "long" : "short";
    Bind(id, Notify::SelChange, [this, id, who] {
      // Recorded before the reset, so the record holds the row the user chose and not the one put
      // back.
      Record(who, "SelChange", ReadList(id));
      // For an id without an entry, operator[] adds an empty optional, so nothing is reset until
      // ResetOnSelChange names a row.
      if (const std::optional<int> row = m_resetTo[id]) GetListBox(id)->SetCurSel(*row);
    });
    Bind(id, Notify::DblClk, [this, id, who] { Record(who, "DblClk", ReadList(id)); });
  }
  for (int id : {kDropList, kDropDown}) {
    const std::string who = id == kDropList ? "droplist" : "dropdown";
    Bind(id, Notify::SelChange, [this, id, who] {
      Record(who, "SelChange", ReadCombo(id));
      if (const std::optional<int> row = m_resetTo[id]) GetComboBox(id)->SetCurSel(*row);
    });
  }
  Bind(kCheck, Notify::Clicked, [this] {
    Record("check", "Clicked", "check=" + std::to_string(IsDlgButtonChecked(kCheck)));
  });
  // Text and position are read together, so a record such as "text=6 pos=6" shows that the two
  // agree when the edit reports the change.
  Bind(kBuddy, Notify::EditChange, [this] {
    Record("buddy", "EditChange",
           "text=" + GetDlgItemText(kBuddy) + " pos=" + std::to_string(GetUpDown(kSpin)->GetPos()));
  });
  Bind(kTabs, Notify::SelChange, [this] {
    Record("tabs", "SelChange", "sel=" + std::to_string(GetTabControl(kTabs)->GetCurSel()));
  });
  for (int id : {kButtonA, kButtonB})
    Bind(id, Notify::Clicked, [this, id] { Record(id == kButtonA ? "A" : "B", "Clicked", ""); });
}

bool RecorderDialog::OnInitDialog() {
  // The base class goes first, before the controls are looked up and set up.
  Dialog::OnInitDialog();
  GetTrackbar(kSlider)->setRange(0, 100);
  // One page is a tenth of the range: from 50, Page Down leads to 60.
  GetTrackbar(kSlider)->setPageStep(10);
  // The range comes before the position. The tests rely on 20 being the top, where another step up
  // changes nothing.
  GetUpDown(kSpin)->SetRange(0, 20);
  GetUpDown(kSpin)->SetPos(5);
  dlg::TabControl* tabs = GetTabControl(kTabs);
  for (const char* text : {"First", "Second", "Third"})
    tabs->InsertItem(tabs->GetItemCount(), text);
  return true;
}

void RecorderDialog::OnHScroll(int code, int pos, QWidget* slider) {
  if (slider != GetTrackbar(kSlider)) return;
  // Keeps the position passed in and the one read back apart, so a handler called before the
  // control has moved would show as two different numbers.
  Record("slider", "Scroll",
         "code=" + std::to_string(code) + " pos=" + std::to_string(pos) +
             " read=" + std::to_string(GetTrackbar(kSlider)->GetPos()));
}

std::vector<std::string> RecorderDialog::Take() {
  // Leaves an empty list behind, so the next call returns just what was recorded in between.
  return std::exchange(m_records, {});
}

void RecorderDialog::Record(const std::string& who, const std::string& what,
                            const std::string& read) {
  // An empty `read` adds no trailing space: a button gives "A Clicked", which the tests compare
  // exactly.
  m_records.push_back(who + " " + what + (read.empty() ? "" : " " + read));
}

std::string RecorderDialog::ReadList(int id) const {
  return "sel=" + std::to_string(GetListBox(id)->GetCurSel());
}

std::string RecorderDialog::ReadCombo(int id) const {
  return "sel=" + std::to_string(GetComboBox(id)->GetCurSel()) +
         " text=" + GetComboBox(id)->GetWindowText();
}

}  // namespace real_input
