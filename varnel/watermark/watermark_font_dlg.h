#pragma once
// CWatermarkFontDlg: the modal "Watermark Font" dialog (template 134). It
// edits its five members only; the watermark page that owns it fills them,
// runs the dialog and reads them back after IDOK. The members keep their
// values between runs.
#include <string>

#include "dialog/dialog.h"
#include "watermark/shade_combo.h"

class CWatermarkFontDlg : public dlg::Dialog {
  Q_OBJECT
 public:
  CWatermarkFontDlg();

  CShadeCombo m_shadeCombo;           // control 1042
  std::string m_strFontSize = "100";  // text of size combo 1041, cp949 digits
  int m_nShadeIndex = 2;              // selected index of 1042: shade = index x 10 %
  int m_nFontIndex = 0;               // selected index of font combo 1040
  int m_bOutline = 0;                 // check box 1048

 protected:
  void DoDataExchange(dlg::DataExchange& dx) override;
  bool OnInitDialog() override;

  // The size field's text changed by typing, deleting or pasting.
  void OnEditUpdateFontSize();

 private:
  // Members into controls, then the whole size text selected so that the next
  // keystroke replaces it.
  void ReloadControls();
};
