#include "layout/layout_page.h"

#include <cstdint>
#include <optional>
#include <string>

#include "dialog/combo_box.h"
#include "dialog/data_exchange.h"
#include "dialog/up_down.h"
#include "layout/layout_values.h"
#include "settings/domain.h"
#include "preview/preview_ctrl.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "settings/settings_file.h"
#include "watermark/watermark_list_dlg.h"

namespace ids = res::layout;

namespace {

std::int16_t To16(int value) {
  return static_cast<std::int16_t>(value);
}

// Absorbs the page's calls while no preview has been handed over, so that a
// page created on its own (a test, a designer) cannot dereference null.
CPreviewCtrl& Detached() {
  static CPreviewCtrl detached;
  return detached;
}

}  // namespace

CLayoutPage::CLayoutPage()
    : Dialog(res::LayoutPageTemplate()),
      m_layout(layout::WithinRanges(settings::ReadLayoutSettings(settings::SettingsFilePath()))) {
  Bind(ids::kBorderNone, dlg::Notify::Clicked, &CLayoutPage::OnBorderNone);
  Bind(ids::kBorderBox, dlg::Notify::Clicked, &CLayoutPage::OnBorderBox);
  Bind(ids::kBorderFrame, dlg::Notify::Clicked, &CLayoutPage::OnBorderFrame);
  Bind(ids::kLineSolid, dlg::Notify::Clicked, &CLayoutPage::OnLineSolid);
  Bind(ids::kLineDotted, dlg::Notify::Clicked, &CLayoutPage::OnLineDotted);
  Bind(ids::kBindingCheck, dlg::Notify::Clicked, &CLayoutPage::OnBindingCheck);
  Bind(ids::kBindingSize, dlg::Notify::EditUpdate, &CLayoutPage::OnUpdateBindingSize);
  Bind(ids::kLongEdge, dlg::Notify::Clicked, &CLayoutPage::OnLongEdge);
  Bind(ids::kShortEdge, dlg::Notify::Clicked, &CLayoutPage::OnShortEdge);
  Bind(ids::kLibrary, dlg::Notify::Clicked, &CLayoutPage::OnWatermarkLibrary);
  Bind(ids::kPagesPerSheet, dlg::Notify::SelChange, &CLayoutPage::OnSelchangePagesPerSheet);
  Bind(ids::kUseWatermark1 + 0, dlg::Notify::Clicked, &CLayoutPage::OnUseWatermark1);
  Bind(ids::kUseWatermark1 + 1, dlg::Notify::Clicked, &CLayoutPage::OnUseWatermark2);
  Bind(ids::kUseWatermark1 + 2, dlg::Notify::Clicked, &CLayoutPage::OnUseWatermark3);
  Bind(ids::kUseWatermark1 + 3, dlg::Notify::Clicked, &CLayoutPage::OnUseWatermark4);
  Bind(ids::kUseWatermark1 + 4, dlg::Notify::Clicked, &CLayoutPage::OnUseWatermark5);
  Bind(ids::kPaper, dlg::Notify::SelChange, &CLayoutPage::OnSelchangePaper);
}

CPreviewCtrl& CLayoutPage::Preview() {
  return m_pPreview ? *m_pPreview : Detached();
}

void CLayoutPage::DoDataExchange(dlg::DataExchange& dx) {
  dlg::DDX_Radio(dx, ids::kBorderNone, m_layout.BORDER);
  dlg::DDX_CBString(dx, ids::kPrinter, m_strPrinter);
  dlg::DDX_Radio(dx, ids::kLineSolid, m_layout.LINE);
  dlg::DDX_CBIndex(dx, ids::kPaper, m_layout.SOURCEPAPER);
  dlg::DDX_Check(dx, ids::kBindingCheck, m_layout.BINDCHK);
  dlg::DDX_Radio(dx, ids::kLongEdge, m_layout.BINDDIR);
  dlg::DDX_Text(dx, ids::kBindingSize, m_layout.BINDSIZE);
  for (int k = 0; k < model::kSlotCount; ++k)
    dlg::DDX_Check(dx, ids::kUseWatermark1 + k, m_layout.WMCHK[static_cast<std::size_t>(k)]);
  dlg::DDX_CBIndex(dx, ids::kPagesPerSheet, m_layout.PAGECOUNT);
  // The spare controls under the preview take part with values nobody reads.
  dlg::DDX_CBString(dx, ids::kSpareCombo, m_strSpareCombo);
  dlg::DDX_Check(dx, ids::kSpareCheck, m_nSpareCheck);
}

bool CLayoutPage::OnInitDialog() {
  Dialog::OnInitDialog();  // members into controls; the printer combo still holds "test"
  CPreviewCtrl& preview = Preview();
  // A position outside the sequence has no pages-per-sheet number: the preview
  // is told nothing rather than a number read from past the table.
  if (const int pages = model::PagesForPageCount(m_layout.PAGECOUNT); pages != 0)
    preview.SetPagesPerSheet(To16(pages), 0);
  preview.SetPaperSize(To16(m_layout.SOURCEPAPER));
  preview.SetBorder(To16(m_layout.BORDER));
  preview.SetLineStyle(To16(m_layout.LINE));
  preview.SetBinding(m_layout.BINDCHK, 0);
  preview.SetBindingMargin(To16(m_layout.BINDSIZE - model::kBindingMarginOffset));
  preview.SetBindingEdge(To16(m_layout.BINDDIR));
  for (int k = 0; k < model::kSlotCount; ++k)
    preview.SetWatermarkUse(m_layout.WMCHK[static_cast<std::size_t>(k)], k);
  if (m_layout.BORDER == 0) EnableLines(false);
  GetComboBox(ids::kSpareCount)->SetCurSel(0);
  dlg::UpDown* spin = GetUpDown(ids::kBindingSpin);
  spin->SetBuddy(GetEdit(ids::kBindingSize));
  spin->SetRange(layout::kSpinLower, layout::kSpinUpper);
  return true;
}

void CLayoutPage::EnableFrameAndPaper(bool enable) {
  EnableDlgItem(ids::kBorderNone, enable);
  EnableDlgItem(ids::kBorderBox, enable);
  EnableDlgItem(ids::kBorderFrame, enable);
  EnableDlgItem(ids::kPaper, enable);
}

void CLayoutPage::EnableLines(bool enable) {
  EnableDlgItem(ids::kLineSolid, enable);
  EnableDlgItem(ids::kLineDotted, enable);
}

void CLayoutPage::EnableBinding(bool enable) {
  EnableDlgItem(ids::kBindingSize, enable);
  EnableDlgItem(ids::kBindingSpin, enable);
  EnableDlgItem(ids::kLongEdge, enable);
  EnableDlgItem(ids::kShortEdge, enable);
}

// --- Frame, line and edge: straight to the preview, no read-back ------------

void CLayoutPage::OnBorderNone() {
  Preview().SetBorder(0);
  EnableLines(false);
}

void CLayoutPage::OnBorderBox() {
  Preview().SetBorder(1);
  EnableLines(true);
}

void CLayoutPage::OnBorderFrame() {
  Preview().SetBorder(2);
  EnableLines(true);
}

void CLayoutPage::OnLineSolid() {
  Preview().SetLineStyle(0);
}
void CLayoutPage::OnLineDotted() {
  Preview().SetLineStyle(1);
}
void CLayoutPage::OnLongEdge() {
  Preview().SetBindingEdge(0);
}
void CLayoutPage::OnShortEdge() {
  Preview().SetBindingEdge(1);
}

// --- Binding ----------------------------------------------------------------

void CLayoutPage::OnBindingCheck() {
  UpdateData(true);
  EnableBinding(m_layout.BINDCHK != 0);
  UpdateData(true);
  Preview().SetBinding(m_layout.BINDCHK, 0);
}

// Shows BINDSIZE in the edit again, fully selected, without a notification.
// Only the edit is written: the frame, line, edge, pages-per-sheet and printer
// controls may be ahead of their members (their handlers do not read back),
// and writing those members too would undo the user's choices on screen while
// the preview, the saved file and "Set" kept or lost them.
void CLayoutPage::RestoreBindingSize() {
  SetDlgItemTextQuietly(ids::kBindingSize, std::to_string(m_layout.BINDSIZE));
  SelectAllText(ids::kBindingSize);
}

void CLayoutPage::OnUpdateBindingSize() {
  const std::string text = GetDlgItemText(ids::kBindingSize);
  if (text.empty()) {
    m_layout.BINDSIZE = 0;
    Preview().SetBindingMargin(To16(0 - model::kBindingMarginOffset));
    RestoreBindingSize();
    return;
  }
  if (layout::AcceptedBindingSize(text)) {
    UpdateData(true);
    Preview().SetBindingMargin(To16(m_layout.BINDSIZE - model::kBindingMarginOffset));
    return;
  }
  RestoreBindingSize();  // refused: the last accepted size; the preview hears nothing
}

// --- Pages per sheet, paper, watermark use ------------------------------------

void CLayoutPage::OnSelchangePagesPerSheet() {
  const int n = layout::LeadingNumber(GetDlgItemText(ids::kPagesPerSheet));
  if (n == 1 && s_nLastPagesPerSheet != 1) {
    EnableFrameAndPaper(false);
    EnableLines(false);
  } else if (n != 1 && s_nLastPagesPerSheet == 1) {
    EnableFrameAndPaper(true);
    EnableLines(IsDlgButtonChecked(ids::kBorderNone) == 0);
  }
  s_nLastPagesPerSheet = n;
  Preview().SetPagesPerSheet(To16(n), 0);  // the preview ignores 0 (nothing selected)
}

void CLayoutPage::OnSelchangePaper() {
  UpdateData(true);
  Preview().SetPaperSize(To16(m_layout.SOURCEPAPER));
}

void CLayoutPage::OnUseWatermark(int tab) {
  // The auto check box has flipped itself; the member flips in step with it.
  int& use = m_layout.WMCHK[static_cast<std::size_t>(tab - 1)];
  use = use == 1 ? 0 : 1;
  Preview().SetWatermarkUse(use, tab - 1);
}

// --- Showing the page, the library ------------------------------------------

void CLayoutPage::OnShowWindow(bool show) {
  Dialog::OnShowWindow(show);
  if (!show) return;
  // A watermark tab left the preview at one page without binding (temporary):
  // bring back this page's own values, remembered again.
  OnSelchangePagesPerSheet();
  OnBindingCheck();
  UpdateData(true);
}

void CLayoutPage::OnWatermarkLibrary() {
  CWatermarkListDlg library;
  library.m_pPreview = m_pPreview;
  for (std::size_t k = 0; k < m_pWatermarkPage.size(); ++k)
    library.m_pWatermarkPage[k] = m_pWatermarkPage[k];
  library.DoModal();  // its result is not used
}
