/*
 * Edits the library's names in a list box while the values stay in the tables of the watermark
 * pages, so list row i and m_entries[i] of each page must keep meaning the same entry. The preview
 * and page pointers have to be set before the dialog runs, because the snapshot for Cancel is
 * taken at its start. New and Delete act on tables and selections at once; OnOK then drops
 * nameless rows, saves and reloads page by page, and last renames the preview's slots.
 */
#include "watermark/watermark_list_dlg.h"

#include <vector>

#include "dialog/cp949.h"
#include "dialog/data_exchange.h"
#include "dialog/list_box.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/library_name_readback.h"
#include "watermark/watermark_page.h"

namespace {
namespace id = res::wmlib;
constexpr char kDeleteInUseQuestionUtf8[] = "사용중인 Watermark입니다.삭제하시겠읍니까?";
}  // namespace

CWatermarkListDlg::CWatermarkListDlg()
    : Dialog(res::WatermarkLibraryTemplate()), m_strIniPath(settings::SettingsFilePath()) {
  Bind(id::kList, dlg::Notify::SelChange, &CWatermarkListDlg::OnSelchangeList);
  Bind(id::kName, dlg::Notify::EditChange, &CWatermarkListDlg::OnChangeName);
  Bind(id::kNew, dlg::Notify::Clicked, &CWatermarkListDlg::OnNew);
  Bind(id::kDelete, dlg::Notify::Clicked, &CWatermarkListDlg::OnDelete);
}

dlg::ListBox* CWatermarkListDlg::List() const {
  return GetListBox(id::kList);
}

void CWatermarkListDlg::DoDataExchange(dlg::DataExchange& dx) {
  dlg::DDX_LBIndex(dx, id::kList, m_nCurSel);
  dlg::DDX_Text(dx, id::kName, m_strName);
  // Only the limit on typing: a longer name from a hand-edited file is shown
  // and kept whole instead of stopping every reading with a prompt.
  if (!dx.m_bSaveAndValidate) dlg::DDV_MaxChars(dx, m_strName, model::kNameLimitBytes);
}

bool CWatermarkListDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  FillList();
  TakeSnapshot();
  return true;
}

void CWatermarkListDlg::FillList() {
  dlg::ListBox* list = List();
  list->ResetContent();
  list->AddString(model::kNoneName);
  for (const settings::WatermarkSettings& entry : settings::ReadLibrary(m_strIniPath))
    list->AddString(entry.MSG);
  list->SetCurSel(0);
  // Called directly so that the name field and Delete start out disabled for "<None>".
  OnSelchangeList();
}

void CWatermarkListDlg::OnSelchangeList() {
  UpdateData(true);
  if (List()->GetCurSel() == 0) {
    m_strName.clear();
    m_nCurSel = 0;
    UpdateData(false);
    EnableDlgItem(id::kName, false);
    EnableDlgItem(id::kDelete, false);
  } else {
    EnableDlgItem(id::kName, true);
    EnableDlgItem(id::kDelete, true);
    m_strName = List()->GetText(m_nCurSel);
    UpdateData(false);
  }
}

// A rename touches nothing but the list, so it does not set m_bChanged: on Cancel the new name
// goes away with the dialog.
void CWatermarkListDlg::OnChangeName() {
  UpdateData(true);
  dlg::ListBox* list = List();
  // Keeps "<None>" in row 0 from being renamed, and covers the case of no selection (-1).
  if (m_nCurSel <= 0 || m_nCurSel >= list->GetCount()) return;
  // The row is replaced at the same index, so it still matches its values in the pages' tables.
  list->DeleteString(m_nCurSel);
  list->InsertString(m_nCurSel, m_strName);
  list->SetCurSel(m_nCurSel);
}

void CWatermarkListDlg::OnNew() {
  dlg::ListBox* list = List();
  // The count includes "<None>", so the list stops at 254 entries and a new row's index stays
  // inside the tables.
  if (list->GetCount() >= model::kLibraryPositions) return;
  list->SetCurSel(list->AddString(""));
  // Brings the new row's index into m_nCurSel, which the loop below uses as the table index.
  UpdateData(true);
  // The row may still hold the values of an entry deleted earlier, since a deletion shifts rows
  // down without blanking the last one.
  for (CWatermarkPage* page : m_pWatermarkPage)
    if (page) page->m_entries[m_nCurSel] = watermark::NewEntryRow();
  m_bChanged = true;
  UpdateData(false);
  OnSelchangeList();
  FocusDlgItem(id::kName);
}

bool CWatermarkListDlg::AnySlotUses(int row) const {
  if (!m_pPreview) return false;
  for (int s = 0; s < kPages; ++s)
    if (m_pPreview->GetWatermarkSelection(s) == row) return true;
  return false;
}

bool CWatermarkListDlg::ConfirmDeleteInUse() {
  const int answer = MessageBox(dlg::Utf8ToCp949(kDeleteInUseQuestionUtf8),
                                dlg::Mb::YesNo | dlg::Mb::IconExclamation);
  if (answer == dlg::IDYES) return true;
  if (m_pPreview) m_pPreview->Refresh();
  return false;
}

void CWatermarkListDlg::OnDelete() {
  UpdateData(true);
  const int d = m_nCurSel;
  if (d < 1 || d >= List()->GetCount()) return;
  if (AnySlotUses(d) && !ConfirmDeleteInUse()) return;
  DeleteEntryRow(d);
  SelectNoneAfterDelete();
  if (m_pPreview) m_pPreview->Refresh();
}

// Deleting row 3 sends a tab that chose 3 to "<None>" and blanks its slot, turns a choice of 5
// into 4 and leaves a choice of 2 alone. The caller asks any question beforehand and refreshes the
// preview afterwards.
void CWatermarkListDlg::DeleteEntryRow(int d) {
  const int rowsBefore = List()->GetCount();
  for (int k = 1; k <= kPages; ++k) {
    const int s = k - 1;
    CWatermarkPage* page = m_pWatermarkPage[s];
    // Without a preview this is -1, which never equals d (at least 1), so the branch below can use
    // m_pPreview without a test.
    const int sel = m_pPreview ? m_pPreview->GetWatermarkSelection(s) : -1;
    if (sel == d) {
      m_pPreview->SetWatermarkSelection(0, s);
      if (page) RemoveRowOnPage(*page, d, rowsBefore);
      if (page) page->ClearWatermark();
    } else {
      if (m_pPreview && sel > d) m_pPreview->SetWatermarkSelection(sel - 1, s);
      if (page) RemoveRowOnPage(*page, d, rowsBefore);
    }
  }
  List()->DeleteString(d);
  m_bChanged = true;
}

void CWatermarkListDlg::RemoveRowOnPage(CWatermarkPage& page, int d, int rowsBefore) {
  page.RemoveEntry(d);
  // The page moves only the rows its own names know; rows of entries made by
  // New in this dialog lie after them and must move down too, or a new entry
  // would take the values of the entry before it.
  const int known = page.Names().Count();
  // Say the page knows 4 positions, the list has 6 and d is 2. RemoveEntry moves row 3 to 2; this
  // loop starts at 3 and moves 4 to 3 and 5 to 4. When d is itself a new row, RemoveEntry does
  // nothing and the loop starts at d.
  for (int j = std::max(d, known - 1); j + 1 < rowsBefore && j + 1 < model::kLibraryPositions;
       ++j)
    page.m_entries[j] = page.m_entries[j + 1];
}

void CWatermarkListDlg::SelectNoneAfterDelete() {
  List()->SetCurSel(0);
  EnableDlgItem(id::kName, false);
  EnableDlgItem(id::kDelete, false);
}

bool CWatermarkListDlg::DropUnnamedEntries() {
  dlg::ListBox* list = List();
  std::vector<int> unnamed;  // from the last row up, so that each index stays valid
  bool inUse = false;
  for (int row = list->GetCount() - 1; row >= 1; --row) {
    if (!watermark::NameReadsBackEmpty(list->GetText(row))) continue;
    unnamed.push_back(row);
    inUse = inUse || AnySlotUses(row);
  }
  if (unnamed.empty()) return true;
  // One question covers all unnamed rows and comes before the first deletion, so a No leaves
  // lists, tables and selections as they were.
  if (inUse && !ConfirmDeleteInUse()) return false;
  for (int row : unnamed) DeleteEntryRow(row);
  SelectNoneAfterDelete();
  if (m_pPreview) m_pPreview->Refresh();
  return true;
}

void CWatermarkListDlg::SaveLibraryFrom(int k) {
  UpdateData(true);
  const CWatermarkPage* page = m_pWatermarkPage[k - 1];
  if (!page) return;
  dlg::ListBox* list = List();
  const int n = list->GetCount() - 1;
  std::vector<settings::WatermarkSettings> entries;
  entries.reserve(n);
  for (int i = 1; i <= n; ++i)
    entries.push_back({list->GetText(i), page->m_entries[i]});
  settings::WriteLibrary(m_strIniPath, entries);
}

// Must pick the path as the page's own IniPath does, or OnOK would compare a path the page does
// not read.
const std::string& CWatermarkListDlg::PagePath(const CWatermarkPage& page) const {
  return page.m_pIniPath ? *page.m_pIniPath : page.m_strIniPath;
}

void CWatermarkListDlg::OnOK() {
  UpdateData(true);
  if (!DropUnnamedEntries()) return;  // No: the user stays in the dialog
  // One file write for all five when every page reads the same path string
  // (the store's cache is per path string; a page reading another string
  // must find each write on disk).
  bool samePath = true;
  for (const CWatermarkPage* page : m_pWatermarkPage)
    if (page && PagePath(*page) != m_strIniPath) samePath = false;
  {
    std::optional<settings::ProfileGroup> all;
    if (samePath) all.emplace(m_strIniPath);
    // Each page's values are written and read back before the next page overwrites the same
    // sections, so every page keeps its own edits. The library sections end up with the values of
    // the last page that is set.
    for (int k = 1; k <= kPages; ++k) {
      SaveLibraryFrom(k);
      if (CWatermarkPage* page = m_pWatermarkPage[k - 1]) page->ReloadLibrary();
    }
  }
  // Has to follow the reloads: until then a page's Names() still gives the old names and
  // positions.
  TakeListedNamesIntoSlots();
  Dialog::OnOK();
}

void CWatermarkListDlg::TakeListedNamesIntoSlots() {
  if (!m_pPreview) return;
  for (int s = 0; s < kPages; ++s) {
    const int row = m_pPreview->GetWatermarkSelection(s);
    const CWatermarkPage* page = m_pWatermarkPage[s];
    const int count = page ? page->Names().Count() : List()->GetCount();
    // A slot on "<None>" keeps its text, and a selection past the list has no name to take.
    if (row < 1 || row >= count) continue;
    const std::string name = page ? page->Names().NameAt(row) : List()->GetText(row);
    if (m_pPreview->m_slots[s].m_strText != name) m_pPreview->SetWatermarkText(name, s);
  }
}

void CWatermarkListDlg::OnCancel() {
  if (m_bChanged) RestoreSnapshot();
  Dialog::OnCancel();
}

void CWatermarkListDlg::TakeSnapshot() {
  for (int s = 0; s < kPages; ++s)
    if (m_pWatermarkPage[s]) m_snapshot.tables[s] = m_pWatermarkPage[s]->m_entries;
  // A copy of the whole control, so that a slot blanked by ClearWatermark can come back with its
  // text and values.
  if (m_pPreview) m_snapshot.preview = *m_pPreview;
  m_bChanged = false;
}

void CWatermarkListDlg::RestoreSnapshot() {
  for (int s = 0; s < kPages; ++s)
    if (m_pWatermarkPage[s]) m_pWatermarkPage[s]->m_entries = m_snapshot.tables[s];
  if (m_pPreview && m_snapshot.preview) {
    *m_pPreview = *m_snapshot.preview;  // selections and the slots ClearWatermark blanked
    m_pPreview->Refresh();
  }
  m_bChanged = false;
}
