#pragma once
// CWatermarkPage: one of the five watermark tabs ("Watermark1".."Watermark5").
// Page k edits preview slot k - 1: which library entry it prints and with which
// angle, position, font, size, shade, outline and first-page-only flag. It
// pushes every change to the preview at once and keeps its own copy of the
// library (names in list 1039, values in m_entries). The window's start hands
// each page its model; the page's controls are built when it is first shown,
// and until then the page answers from the model it holds.
#include <cstdint>
#include <memory>
#include <string>

#include "dialog/dialog.h"
#include "preview/preview_ctrl.h"
#include "settings/values.h"
#include "watermark/entry_shown.h"
#include "watermark/library_table.h"
#include "watermark/watermark_font_dlg.h"

class CWatermarkPage : public dlg::Dialog {
  Q_OBJECT
 public:
  // `page` 1..5 (another number is taken as 1). Reads the tab's ONLYPAGECHECK.
  explicit CWatermarkPage(int page);
  ~CWatermarkPage() override;

  int Page() const { return m_nSlot + 1; }

  // The window's start: the page's copy of the library, its choice and its
  // first-page-only check as `start` reads them from the file, and its
  // preview slot as the page's first showing leaves it. Nothing is built.
  void StartFrom(const watermark::PageStart& start);
  // The library's names as the page holds them: its list once built, the
  // names from the start (or the last reload) before.
  const watermark::LibraryNames& Names() const;
  // The font dialog, made on the first call.
  CWatermarkFontDlg& FontDlg();

  // --- Called by the library dialog ----------------------------------------
  // The entry chosen on this tab was deleted: the preview's slot is emptied.
  void ClearWatermark();
  // Rows after `position` move down by one (the list is refreshed by ReloadLibrary).
  void RemoveEntry(int position);
  // The list and the rows anew from the library sections; no selection.
  void ReloadLibrary();

  // Saves (TABk; on page 1 also the library sections), from the controls
  // while they exist or from the model of a page never shown, then destroys
  // the controls.
  bool DestroyWindow() override;

  // --- Library table ----------------------------------------------------------
  void FillLibrary();
  void LoadPageSettings();
  void SavePageSettings();
  // Page 1 at exit: WM1..WMn, TAB1, then the emptied WM(n+1)..WM254.
  void SaveLibrary();

  // Members in the documented order; public, as the main dialog, the library
  // dialog and "Set" reach them directly.
  const int m_nSlot;                        // preview slot, page - 1
  const std::string* m_pIniPath = nullptr;  // the main dialog's settings path
  watermark::WatermarkTable m_entries{};    // the page's library values by position
  // The font dialog, made when the page is first built (FontDlg); its
  // members keep their values between runs.
  std::unique_ptr<CWatermarkFontDlg> m_pFontDlg;
  CPreviewCtrl* m_pPreview = nullptr;
  std::string m_strIniPath;  // the path derived at construction
  bool m_bInitialSelectDone = false;
  std::string m_strText;  // 1033, cp949
  // What the fields show: angle (1035, the description's m_nAngle), x (1028,
  // m_nXPos) and y (1030, m_nYPos) are exchanged with the fields; the font
  // dialog's members hold the other four.
  model::WatermarkValues m_shown{};
  int m_nPosMode = 0;        // radio group 1031 (0 centre) / 1032 (1 relative)
  int m_nListIndex = 0;      // selection of list 1039
  int m_bSpare1051 = 0;      // check box 1051, always 0 and disabled
  int m_bFirstPageOnly = 0;  // check box 1058

 protected:
  void OnSelChangeList();
  void ApplyEntryToPreview();
  void OnUpdateAngle();
  void OnUpdateXPos();
  void OnUpdateYPos();
  void OnCentre();
  void OnRelative();
  void OnFont();
  void OnShowAll();
  void OnShowOwn();
  void OnFirstPageOnly();
  void OnSetFocusText();
  void OnChangeText();

  void DoDataExchange(dlg::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnShowWindow(bool show) override;
  void OnHScroll(int code, int pos, QWidget* slider) override;
  void OnOK() override {}      // Enter does nothing on a page
  void OnCancel() override {}  // neither does Escape

 private:
  class ListNames;

  const std::string& IniPath() const;
  model::WatermarkValues& Row();
  void EnableEntryControls(bool enable);
  void EnablePositionControls(bool enable);
  // OnUpdateXPos and OnUpdateYPos differ only in field and member.
  void OnUpdatePosition(int id, std::int16_t& member);
  // A refused or emptied numeric field: members shown again, the field's text
  // all selected and its caret scrolled into view.
  void ShowAgainSelected(int id);
  // The exchange of one integer field; a quiet reading skips a field that is
  // not a whole number instead of stopping with a prompt.
  void ExchangeInt(dlg::DataExchange& dx, int id, std::int16_t& member);
  // Reads the controls without any message box (used at exit).
  void QuietRead();
  dlg::ListBox* List() const;
  // The library's names for filling and editing: the list or the held names.
  watermark::LibraryNames& EditedNames();
  // The model of `start` into the page's members and the preview's choice.
  void TakeModel(const watermark::PageStart& start);

  bool m_bQuietRead = false;
  bool m_bStarted = false;                 // the page holds a model of the file
  watermark::NameList m_heldNames;         // the names while no list exists
  std::unique_ptr<ListNames> m_listNames;  // the list, once built
  model::WatermarkValues m_spareRow{};  // edited instead of row 0 or a row past the table
};
