#pragma once
// CLayoutPage: the "Layout" tab (template 130). Pages per sheet, paper, frame,
// line, binding and the five watermark-use checks; every change goes straight
// to the preview, which also writes the values back at program end.
#include <array>
#include <string>

#include "dialog/dialog.h"
#include "settings/domain.h"
#include "settings/settings_records.h"

class CPreviewCtrl;
class CWatermarkPage;

class CLayoutPage : public dlg::Dialog {
  Q_OBJECT
 public:
  // Reads the twelve keys of section LAYOUT from the settings file.
  CLayoutPage();

  // Set by the main dialog before Create; not owned.
  std::array<CWatermarkPage*, model::kSlotCount> m_pWatermarkPage{};
  CPreviewCtrl* m_pPreview = nullptr;
  // Exchanged with the controls; read back (UpdateData(true)) before use.
  settings::LayoutSettings m_layout;
  std::string m_strPrinter;  // text of the printer combo 1021, code page 949

  // The pages-per-sheet number OnSelchangePagesPerSheet handled last, for the
  // whole process (initially 0). Public so that tests can start from 0 again.
  static inline int s_nLastPagesPerSheet = 0;

  // Message handlers, one per binding of the page.
  void OnBorderNone();
  void OnBorderBox();
  void OnBorderFrame();
  void OnLineSolid();
  void OnLineDotted();
  void OnBindingCheck();
  void OnUpdateBindingSize();
  void OnLongEdge();
  void OnShortEdge();
  void OnWatermarkLibrary();
  void OnSelchangePagesPerSheet();
  void OnUseWatermark1() { OnUseWatermark(1); }
  void OnUseWatermark2() { OnUseWatermark(2); }
  void OnUseWatermark3() { OnUseWatermark(3); }
  void OnUseWatermark4() { OnUseWatermark(4); }
  void OnUseWatermark5() { OnUseWatermark(5); }
  void OnSelchangePaper();

 protected:
  void DoDataExchange(dlg::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnShowWindow(bool show) override;
  // Enter and Escape inside the page neither close nor hide it.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  CPreviewCtrl& Preview();
  void OnUseWatermark(int tab);
  void EnableFrameAndPaper(bool enable);
  void EnableLines(bool enable);
  void EnableBinding(bool enable);
  void RestoreBindingSize();

  // Values of the spare controls 1024 and 1026, which nothing reads.
  std::string m_strSpareCombo;
  int m_nSpareCheck = 0;
};
