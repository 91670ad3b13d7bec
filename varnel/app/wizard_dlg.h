#pragma once
// CWizardDlg: the main dialog (template 102). It owns every object of the
// program by value, hosts the six pages in its tab control beside the
// preview, wires Set and Release to the printer and orders the shutdown writes.
#include <QIcon>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "layout/layout_page.h"
#include "settings/domain.h"
#include "preview/preview_ctrl.h"
#include "preview/preview_widget.h"
#include "printer/printer_list.h"
#include "watermark/watermark_page.h"

class QMenu;

class CWizardDlg : public dlg::Dialog {
  Q_OBJECT
 public:
  static constexpr int kPageCount = 1 + model::kSlotCount;  // layout page, watermark pages
  // Where ShowPage puts a page, in the tab control's client pixels.
  static constexpr int kPageX = 1;
  static constexpr int kPageY = 35;
  // Commands of the window menu: the about entry, and the two standard
  // entries a window without a maximise box offers.
  static constexpr int kScMinimize = 0xF020;
  static constexpr int kScClose = 0xF060;

  // `spooler`: where the printers are listed and the jobs go (CUPS when null).
  explicit CWizardDlg(std::shared_ptr<varnel::Spooler> spooler = nullptr);
  ~CWizardDlg() override;

  // Shows page n (0 layout, 1..5 watermark pages), building it the first time,
  // and tells the preview; any other n keeps the page that is shown.
  void ShowPage(int n);
  // Writes LAYOUT, then destroys the pages: layout, watermark 2, 3, 4, 5, 1.
  bool DestroyWindow() override;

  // The window menu (Alt+Space, or the dialog's context menu); null before the window exists.
  QMenu* GetSystemMenu() const { return m_pSysMenu; }
  void OnSysCommand(int id);
  QIcon OnQueryDragIcon() const { return m_hIcon; }

  // Page n, 0..5 as in ShowPage (a watermark page not yet shown has no
  // window); null for another n.
  dlg::Dialog* Page(int n);
  dlg::Dialog* CurrentPage() const { return m_pCurrentPage; }

  // Members in the documented order; they are constructed in it and destroyed
  // in reverse (the pages and the preview read the settings file as they are
  // built). Public like the pages' members: the program's parts and its tests
  // reach one another through them.
  std::string m_strIniPath;
  varnel::CPrinterList m_printerList;
  dlg::Dialog* m_pCurrentPage = nullptr;
  CWatermarkPage m_watermarkPage1;
  CWatermarkPage m_watermarkPage2;
  CWatermarkPage m_watermarkPage3;
  CWatermarkPage m_watermarkPage4;
  CWatermarkPage m_watermarkPage5;
  CLayoutPage m_layoutPage;
  CPreviewCtrl m_preview;
  QIcon m_hIcon;

 protected:
  void DoDataExchange(dlg::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override {}      // Enter does nothing
  void OnCancel() override {}  // neither does Escape
  void OnClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnSelchangeTab();
  void OnVertical();
  void OnHorizontal();
  void OnExit();
  void OnRelease();
  void OnSet();
  void OnAbout();
  // The spooler's name of the printer chosen in the layout page's combo.
  std::string ChosenQueue();
  // Sends to the chosen printer and waits for the outcome, by `deadline`,
  // with the event loop running.
  varnel::Delivery SendAndWait(const std::vector<std::string>& docs, varnel::Deadline deadline);
  // Waits, as while sending, for a printer list still being read: kNone once
  // it is in (or was before), the list's failure when it came failed during
  // this wait, kNoAnswer when it did not come by the deadline.
  varnel::FailureReason AwaitPrinterList(varnel::Deadline deadline);
  // Set, Release and Exit disabled, the wait cursor; EndSending undoes it.
  std::vector<QWidget*> BeginSending();
  void EndSending(const std::vector<QWidget*>& disabled);
  void BuildSystemMenu();
  std::array<CWatermarkPage*, model::kSlotCount> WatermarkPages();

  // The widget that shows m_preview in place of static 1006; declared after
  // it so that it goes first (it unhooks itself from the state).
  preview::PreviewWidget m_previewWidget{&m_preview};
  QMenu* m_pSysMenu = nullptr;    // a child of this window while it exists
  bool m_bSending = false;        // Set or Release waits for its outcome
  bool m_bPrinterChosen = false;  // the user picked a printer, or sent to one
  bool m_bPaintedOnce = false;    // the printer list has been asked for
};
