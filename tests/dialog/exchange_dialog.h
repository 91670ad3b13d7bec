/*
 * Supplies the shared test dialog: a template with fixed ids and a class whose constructor binds a
 * counting handler to the controls' notifications. DoDataExchange ties the members to the same
 * ids, so a test can set members or controls and compare the other side. Handlers only record; the
 * records grow until a test clears them, and creating the dialog can already add to them, as
 * binding comes first.
 */
#pragma once
// A dialog with one control of each exchanged kind, members for them, and a
// count of every notification its handlers saw.
#include <map>
#include <string>
#include <utility>

#include "dialog/data_exchange.h"
#include "dialog/dialog.h"
#include "dialog/trackbar.h"

namespace testing_dialogs {

namespace S = dlg::Style;
using dlg::Kind;

// Order and Group flags matter here. The radio group begins at 1005 and ends before 1008, which
// opens a group of its own, so m_nRadio covers three buttons: 0 to 2, or -1 for none. The up-down
// 1016 uses AutoBuddy and takes the control just before it, the edit 1015; a control put between
// them would change the buddy. Tests also count on the list items and their order.
inline const dlg::DialogTemplate kExchange = {
    .id = 910,
    .cx = 200,
    .cy = 150,
    .caption = "Exchange",
    .style = dlg::DialogStyle::Caption | dlg::DialogStyle::SysMenu,
    .controls = {
        {.id = 1001,
         .kind = Kind::Edit,
         .x = 5,
         .y = 5,
         .cx = 40,
         .cy = 12,
         .style = S::Group | S::TabStop},
        {.id = 1002, .kind = Kind::Edit, .x = 5, .y = 20, .cx = 40, .cy = 12, .style = S::TabStop},
        {.id = 1003, .kind = Kind::Edit, .x = 5, .y = 35, .cx = 40, .cy = 12, .style = S::TabStop},
        {.id = 1004,
         .kind = Kind::CheckBox,
         .text = "check",
         .x = 5,
         .y = 50,
         .cx = 40,
         .cy = 10,
         .style = S::TabStop},
        {.id = 1005,
         .kind = Kind::RadioButton,
         .text = "r0",
         .x = 5,
         .y = 62,
         .cx = 30,
         .cy = 10,
         .style = S::Group | S::TabStop},
        {.id = 1006, .kind = Kind::RadioButton, .text = "r1", .x = 40, .y = 62, .cx = 30, .cy = 10},
        {.id = 1007, .kind = Kind::RadioButton, .text = "r2", .x = 75, .y = 62, .cx = 30, .cy = 10},
        {.id = 1008,
         .kind = Kind::RadioButton,
         .text = "other",
         .x = 110,
         .y = 62,
         .cx = 30,
         .cy = 10,
         .style = S::Group},
        {.id = 1010,
         .kind = Kind::ListBox,
         .x = 60,
         .y = 5,
         .cx = 50,
         .cy = 40,
         .style = S::Group | S::TabStop | S::VScroll | S::Notify,
         .items = {"a", "b", "c"}},
        {.id = 1011,
         .kind = Kind::ComboDropList,
         .x = 120,
         .y = 5,
         .cx = 50,
         .cy = 60,
         .style = S::TabStop,
         .items = {"x", "y"}},
        {.id = 1012,
         .kind = Kind::ComboDropDown,
         .x = 120,
         .y = 25,
         .cx = 50,
         .cy = 60,
         .style = S::TabStop,
         .items = {"5", "70", "90 ", "120", "Alpha"}},
        {.id = 1013,
         .kind = Kind::ComboDropList,
         .x = 120,
         .y = 45,
         .cx = 50,
         .cy = 60,
         .style = S::TabStop,
         .items = {"test", "Printer"}},
        {.id = 1014,
         .kind = Kind::Slider,
         .x = 5,
         .y = 80,
         .cx = 90,
         .cy = 16,
         .style = S::Horizontal | S::TabStop},
        {.id = 1015,
         .kind = Kind::Edit,
         .x = 100,
         .y = 80,
         .cx = 30,
         .cy = 12,
         .style = S::TabStop},
        {.id = 1016,
         .kind = Kind::UpDown,
         .x = 130,
         .y = 80,
         .cx = 9,
         .cy = 12,
         .style = S::AutoBuddy | S::ArrowKeys | S::SetBuddyInt},
        {.id = 1,
         .kind = Kind::PushButton,
         .text = "OK",
         .x = 140,
         .y = 120,
         .cx = 50,
         .cy = 14,
         .style = S::Default | S::TabStop},
        {.id = 2,
         .kind = Kind::PushButton,
         .text = "Cancel",
         .x = 80,
         .y = 120,
         .cx = 50,
         .cy = 14,
         .style = S::TabStop},
    }};

class ExchangeDialog : public dlg::Dialog {
 public:
  explicit ExchangeDialog(QWidget* owner = nullptr) : Dialog(kExchange, owner) {
    for (int id : {1001, 1002, 1003, 1015}) {
      Count(id, dlg::Notify::EditUpdate);
      Count(id, dlg::Notify::EditChange);
      Count(id, dlg::Notify::SetFocus);
    }
    for (int id : {1004, 1005, 1006, 1007, 1008}) Count(id, dlg::Notify::Clicked);
    for (int id : {1010, 1011, 1012, 1013}) Count(id, dlg::Notify::SelChange);
    // 1012 is the drop-down combo with an edit field, so it reports typing as well as selections;
    // the drop lists have only the latter.
    Count(1012, dlg::Notify::ComboEditUpdate);
    Count(1012, dlg::Notify::ComboEditChange);
  }

  int m_nInt = 0;
  std::int16_t m_nShort = 0;
  std::string m_strText;
  int m_nCheck = 0;
  // -1 stands for no selection, here and in the two index members below; 0 would mean the first
  // item.
  int m_nRadio = -1;
  int m_nList = -1;
  int m_nCombo = -1;
  std::string m_strSize;
  std::string m_strPrinter;
  int m_nSpin = 0;
  int m_maxChars = 5;

  std::map<std::pair<int, dlg::Notify>, int> m_seen;
  std::vector<std::pair<int, dlg::Notify>> m_order;
  std::vector<std::pair<int, int>> m_scrolls;  // (code, position read in the handler)
  std::vector<bool> m_shows;

  // Uses find, so asking about a notification that never came adds no empty entry to m_seen.
  int Seen(int id, dlg::Notify code) const {
    auto it = m_seen.find({id, code});
    return it == m_seen.end() ? 0 : it->second;
  }
  // Scroll events count too, but m_shows does not: two notifications and two scroll entries give
  // 4.
  int SeenTotal() const {
    int n = int(m_scrolls.size());
    for (const auto& [key, count] : m_seen) n += count;
    return n;
  }

  using Dialog::OnCancel;
  using Dialog::OnOK;

 protected:
  // The same calls serve both directions; dx decides whether members are written to the controls
  // or read from them.
  void DoDataExchange(dlg::DataExchange& dx) override {
    dlg::DDX_Text(dx, 1001, m_nInt);
    dlg::DDX_Text(dx, 1002, m_nShort);
    dlg::DDX_Text(dx, 1003, m_strText);
    // Must follow the exchange of m_strText, as it checks the value that was just read.
    dlg::DDV_MaxChars(dx, m_strText, m_maxChars);
    dlg::DDX_Check(dx, 1004, m_nCheck);
    dlg::DDX_Radio(dx, 1005, m_nRadio);
    dlg::DDX_LBIndex(dx, 1010, m_nList);
    dlg::DDX_CBIndex(dx, 1011, m_nCombo);
    dlg::DDX_CBString(dx, 1012, m_strSize);
    dlg::DDX_CBString(dx, 1013, m_strPrinter);
    dlg::DDX_Text(dx, 1015, m_nSpin);
  }
  void OnHScroll(int code, int, QWidget* slider) override {
    // One key press adds two entries: Right from 0 gives kLineDown and kEndTrack, both with
    // position 1.
    m_scrolls.push_back({code, GetTrackbarPos(slider)});
  }
  void OnShowWindow(bool show) override { m_shows.push_back(show); }

 private:
  // What a handler reads from the slider (value(), not the signal's argument).
  static int GetTrackbarPos(QWidget* slider) {
    return qobject_cast<dlg::Trackbar*>(slider)->GetPos();
  }
  void Count(int id, dlg::Notify code) {
    // id and code are captured by value because the constructor's loop variables are gone when the
    // handler runs.
    Bind(id, code, [this, id, code] {
      ++m_seen[{id, code}];
      m_order.push_back({id, code});
    });
  }
};

}  // namespace testing_dialogs
