#pragma once
// Control notifications, scroll codes and dialog results, in the platform's terms.

namespace dlg {

// Command results and the ids of the OK and Cancel buttons.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// What a control tells its dialog. Only the user's own actions notify, except
// for the edit's update and change, which follow every change of its text.
enum class Notify {
  Clicked,          // button: the user's click or key press
  EditUpdate,       // edit: text changed, before it is shown
  EditChange,       // edit: text changed, after it is shown
  SetFocus,         // edit: got the keyboard focus
  SelChange,        // list, combo or tab control: the user's choice
  DblClk,           // list: a double-click on an item, after its SelChange
  ComboEditUpdate,  // combo edit field: text typed or pasted
  ComboEditChange,  // combo edit field: after ComboEditUpdate
};

// Scroll codes of a slider's scroll events, numbered as the platform's.
enum ScrollCode : int {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndTrack = 8,
};

}  // namespace dlg
