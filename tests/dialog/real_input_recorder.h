#pragma once
// A dialog with one control of each kind the layer builds, whose handlers
// record every notification together with what they read from the control
// at that moment, e.g. "list SelChange sel=2".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog.h"

namespace real_input {

enum Id : int {
  kLongList = 2001,   // 12 rows, fewer shown: scrolls
  kShortList = 2002,  // 3 rows and room below them
  kDropList = 2010,
  kDropDown = 2011,
  kCheck = 2020,
  kSlider = 2030,
  kBuddy = 2040,
  kSpin = 2041,
  kTabs = 2050,
  kButtonA = 2060,
  kButtonB = 2061,
};

const dlg::DialogTemplate& RecorderTemplate();

class RecorderDialog : public dlg::Dialog {
 public:
  RecorderDialog();

  // The records since the last Take, oldest first; clears them.
  std::vector<std::string> Take();

  // From now on list or combo `id`'s SelChange handler, after recording, selects `row`
  // again (SetCurSel), as a page does that refuses the user's choice; -1
  // clears the selection, std::nullopt ends it.
  void ResetOnSelChange(int id, std::optional<int> row) { m_resetTo[id] = row; }

 protected:
  bool OnInitDialog() override;
  void OnHScroll(int code, int pos, QWidget* slider) override;
  void OnOK() override {}  // Enter and Escape leave the dialog open
  void OnCancel() override { Record("dialog", "Cancel", ""); }

 private:
  void Record(const std::string& who, const std::string& what, const std::string& read);
  std::string ReadList(int id) const;
  std::string ReadCombo(int id) const;

  std::vector<std::string> m_records;
  std::map<int, std::optional<int>> m_resetTo;
};

}  // namespace real_input
