#pragma once
// Dialog data exchange: a dialog's DoDataExchange calls these helpers in its
// order. Reading (saveAndValidate) takes the controls into the members;
// writing shows the members in the controls. A reading that meets a field it
// cannot take shows the prompt, puts the focus (and a full selection) on that
// field and stops: every later helper of the same exchange does nothing.
#include <QWidget>
#include <cstdint>
#include <string>

namespace dlg {

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate);

  const bool m_bSaveAndValidate;

  Dialog& GetDialog() const { return m_dialog; }
  // The control of `id`, remembered as the one a failure points at; null
  // (and a warning) when the dialog has no such control.
  QWidget* PrepareCtrl(int id);
  QWidget* LastControl() const { return m_last; }
  // Ends the exchange as failed: focus and full selection on the last control.
  void Fail();
  bool Failed() const { return m_failed; }

 private:
  Dialog& m_dialog;
  QWidget* m_last = nullptr;
  bool m_failed = false;
};

// The exchange's prompts, the platform's own words.
inline constexpr const char* kPromptInteger = "Please enter an integer.";
inline constexpr const char* kPromptMaxChars = "Please enter no more than %1 characters.";

// Edit (or any control's) text as "%d"; reading refuses a text that is not a
// whole number within the member's type ("Please enter an integer.").
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, std::int16_t& value);
// Code page 949 text.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// After the DDX_Text of an edit: writing limits the edit to `maxChars` bytes;
// reading refuses a longer `value` ("Please enter no more than %1 characters.").
void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxChars);
// Check state 0, 1 or 2; writing first sets a value outside 0..2 to 0.
void DDX_Check(DataExchange& dx, int id, int& value);
// `id` is the first radio of its group: the index of the checked radio of the
// group (-1 when none); writing checks that one and clears the others.
void DDX_Radio(DataExchange& dx, int id, int& value);
// Selected index, -1 when none; writing an index out of range selects nothing.
void DDX_LBIndex(DataExchange& dx, int id, int& index);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
// Reading: the combo's text (the edit field, or the selected item). Writing:
// selects the first item that begins with `value`, letter case ignored; when
// none does, a combo with an edit field shows `value` there.
void DDX_CBString(DataExchange& dx, int id, std::string& value);
// Binds `control` to control `id` the first time (Dialog::SubclassDlgItem).
void DDX_Control(DataExchange& dx, int id, QWidget& control);

}  // namespace dlg
