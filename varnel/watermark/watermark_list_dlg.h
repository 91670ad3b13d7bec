#pragma once
// CWatermarkListDlg: the modal library dialog (template 138) in which the
// user creates, renames and deletes the named watermarks. It holds only the
// names, in its list; New and Delete change the five pages' tables and the
// preview's selections at once, Exit writes the library and makes every page
// read it again. Escape and the close box undo what New and Delete changed.
#include <array>
#include <optional>
#include <string>

#include "dialog/dialog.h"
#include "settings/domain.h"
#include "preview/preview_ctrl.h"
#include "watermark/library_table.h"

class CWatermarkPage;

class CWatermarkListDlg : public dlg::Dialog {
  Q_OBJECT
 public:
  static constexpr int kPages = model::kSlotCount;

  CWatermarkListDlg();

  std::string m_strIniPath;                                // SettingsFilePath() at construction
  CPreviewCtrl* m_pPreview = nullptr;                      // not owned
  std::array<CWatermarkPage*, kPages> m_pWatermarkPage{};  // tabs 1..5, not owned
  int m_nCurSel = -1;                                      // row of list 1039: 0 "<None>"
  std::string m_strName;                                   // edit 1033, cp949

 protected:
  void DoDataExchange(dlg::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void FillList();
  void OnSelchangeList();
  void OnChangeName();
  void OnNew();
  void OnDelete();
  // Writes the library: the dialog's names with the values of page k's table.
  void SaveLibraryFrom(int k);

 private:
  // What New and Delete may change, as it was when the dialog opened.
  struct Snapshot {
    std::array<watermark::WatermarkTable, kPages> tables{};
    std::optional<CPreviewCtrl> preview;
  };

  dlg::ListBox* List() const;
  bool AnySlotUses(int row) const;
  // The question before an entry that a tab uses goes; true for Yes.
  bool ConfirmDeleteInUse();
  // Steps of a deletion of row d: the tabs' selections, the pages' rows, the list.
  void DeleteEntryRow(int d);
  void RemoveRowOnPage(CWatermarkPage& page, int d, int rowsBefore);
  void SelectNoneAfterDelete();
  // Rows whose name would read back empty are deleted before the writes, so
  // that no tab's choice moves to another entry. False: the user said No.
  bool DropUnnamedEntries();
  // After the lists are read again: every slot takes the name its tab's list
  // shows for the slot's entry, so that a renamed entry is drawn, and sent by
  // Set, under its new name.
  void TakeListedNamesIntoSlots();
  void TakeSnapshot();
  void RestoreSnapshot();
  const std::string& PagePath(const CWatermarkPage& page) const;

  Snapshot m_snapshot;
  bool m_bChanged = false;  // New or Delete changed the pages or the preview
};
