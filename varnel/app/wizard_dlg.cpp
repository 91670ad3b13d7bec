#include "app/wizard_dlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <thread>

#include "app/about_dlg.h"
#include "app/cups_on_demand.h"
#include "app/delivery_message.h"
#include "app/minimized_icon.h"
#include "app/save_message.h"
#include "app/set_inputs.h"
#include "app/window_passwords.h"
#include "dialog/combo_box.h"
#include "dialog/data_exchange.h"
#include "dialog/tab_control.h"
#include "printer/command_stream.h"
#include "printer/send_documents.h"
#include "res/dialog_templates.h"
#include "res/icon.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/entry_shown.h"

namespace {

namespace wz = res::wizard;

constexpr const char* kTabTexts[CWizardDlg::kPageCount] = {
    "Layout", "Watermark1", "Watermark2", "Watermark3", "Watermark4", "Watermark5"};

// The printer list's one message ("Not enough memory...") can come before any
// window exists; it goes through the dialog layer so that tests can answer it.
void ShowPrinterListMessage(const char* text) {
  dlg::MessageBox(dlg::Dialog::MainWnd(), text, dlg::Mb::Ok);
}

// The given spooler, or CUPS with the window's own password dialog: libcups
// then never asks on a terminal the window may have been started from.
// libcups is loaded when the printer list is first read.
std::shared_ptr<varnel::Spooler> WindowSpooler(std::shared_ptr<varnel::Spooler> spooler,
                                               QWidget* owner) {
  if (spooler) return spooler;
  varnel::CupsAccess access;
  access.passwords = std::make_shared<app::WindowPasswords>(owner);
  return std::make_shared<app::CupsOnDemand>(std::move(access));
}

}  // namespace

CWizardDlg::CWizardDlg(std::shared_ptr<varnel::Spooler> spooler)
    : dlg::Dialog(res::MainDialogTemplate()),
      m_printerList(WindowSpooler(std::move(spooler), this), ShowPrinterListMessage,
                    varnel::CPrinterList::Start::kWhenAsked),
      m_watermarkPage1(1),
      m_watermarkPage2(2),
      m_watermarkPage3(3),
      m_watermarkPage4(4),
      m_watermarkPage5(5),
      m_preview(settings::SettingsFilePath()) {
  m_hIcon = res::AppIcon();
  m_strIniPath = settings::SettingsFilePath();
  Bind(wz::kTab, dlg::Notify::SelChange, &CWizardDlg::OnSelchangeTab);
  Bind(wz::kVertical, dlg::Notify::Clicked, &CWizardDlg::OnVertical);
  Bind(wz::kHorizontal, dlg::Notify::Clicked, &CWizardDlg::OnHorizontal);
  Bind(wz::kExit, dlg::Notify::Clicked, &CWizardDlg::OnExit);
  Bind(wz::kRelease, dlg::Notify::Clicked, &CWizardDlg::OnRelease);
  Bind(wz::kSet, dlg::Notify::Clicked, &CWizardDlg::OnSet);
  Bind(wz::kAbout, dlg::Notify::Clicked, &CWizardDlg::OnAbout);
}

CWizardDlg::~CWizardDlg() {
  // The pages and the preview widget are members: they must leave the window
  // tree (and the shutdown writes must happen) while they are still whole.
  if (IsCreated()) DestroyWindow();
}

std::array<CWatermarkPage*, model::kSlotCount> CWizardDlg::WatermarkPages() {
  return {&m_watermarkPage1, &m_watermarkPage2, &m_watermarkPage3, &m_watermarkPage4,
          &m_watermarkPage5};
}

dlg::Dialog* CWizardDlg::Page(int n) {
  if (n == 0) return &m_layoutPage;
  if (n >= 1 && n <= model::kSlotCount) return WatermarkPages()[n - 1];
  return nullptr;
}

void CWizardDlg::DoDataExchange(dlg::DataExchange& dx) {
  dlg::DDX_Control(dx, wz::kPreview, m_previewWidget);
}

bool CWizardDlg::OnInitDialog() {
  dlg::Dialog::OnInitDialog();  // binds the preview to static 1006
  BuildSystemMenu();
  setWindowIcon(m_hIcon);  // one icon serves as the big and the small one

  // Cross-pointers, before any page window exists.
  const auto pages = WatermarkPages();
  for (int i = 0; i < model::kSlotCount; ++i) m_layoutPage.m_pWatermarkPage[i] = pages[i];
  m_layoutPage.m_pPreview = &m_preview;
  for (CWatermarkPage* page : pages) {
    page->m_pIniPath = &m_strIniPath;
    page->m_pPreview = &m_preview;
  }

  dlg::TabControl* tab = GetTabControl(wz::kTab);
  m_layoutPage.Create(tab);
  // The watermark pages start from the file without a window: each preview
  // slot is loaded as the page's first showing would load it, and a page's
  // controls are built when the user first brings it up (ShowPage).
  {
    settings::ProfileGroup group(m_strIniPath);  // one look at the file for every page
    for (int slot = 0; slot < model::kSlotCount; ++slot) {
      pages[slot]->StartFrom(
          watermark::StartOfPage(m_strIniPath, slot + 1, m_layoutPage.m_layout.WMCHK[slot]));
      pages[slot]->setEnabled(false);  // as every page that is not shown
    }
  }

  dlg::ComboBox* printers = m_layoutPage.GetComboBox(res::layout::kPrinter);
  // The list is read beside the window: the combo is filled when it arrives
  // (while the window still holds it), with the remembered printer preselected.
  m_printerList.WhenListed([this, combo = QPointer<QComboBox>(printers)] {
    if (combo) m_printerList.FillCombo(combo, settings::ReadRememberedPrinter(m_strIniPath));
  });
  // Only a choice of the user's makes the printer worth remembering.
  connect(printers, &QComboBox::activated, this, [this] { m_bPrinterChosen = true; });

  for (int i = 0; i < kPageCount; ++i) tab->InsertItem(i, QString::fromLatin1(kTabTexts[i]));
  tab->SetCurSel(0);

  m_pCurrentPage = &m_layoutPage;
  ShowPage(0);

  CheckDlgButton(wz::kVertical, 1);  // the preview starts portrait already
  return true;
}

void CWizardDlg::BuildSystemMenu() {
  if (!(Template().style & dlg::DialogStyle::SysMenu)) return;
  m_pSysMenu = new QMenu(this);
  m_pSysMenu->addAction(style()->standardIcon(QStyle::SP_TitleBarMinButton), tr("Minimize"), this,
                        [this] { OnSysCommand(kScMinimize); });
  m_pSysMenu->addAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton), tr("Close"), this,
                        [this] { OnSysCommand(kScClose); });
  const QString about = QString::fromUtf8(res::String(res::kAboutMenuString));
  if (about.isEmpty()) return;  // not even the separator
  m_pSysMenu->addSeparator();
  m_pSysMenu->addAction(about, this, [this] { OnSysCommand(res::kAboutCommand); });
}

void CWizardDlg::OnSysCommand(int id) {
  if ((id & 0xFFF0) == res::kAboutCommand) {
    OnAbout();
  } else if ((id & 0xFFF0) == kScMinimize) {
    showMinimized();
  } else if ((id & 0xFFF0) == kScClose) {
    OnClose();
  }
}

void CWizardDlg::keyPressEvent(QKeyEvent* event) {
  // Alt+Space opens the window menu, as on the platform the program came from.
  if (m_pSysMenu && event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
    m_pSysMenu->popup(mapToGlobal(QPoint(0, 0)));
    event->accept();
    return;
  }
  dlg::Dialog::keyPressEvent(event);
}

// A right click on the dialog (or on a page or control that has no menu of its
// own) opens the same window menu where the pointer is.
void CWizardDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pSysMenu) {
    dlg::Dialog::contextMenuEvent(event);
    return;
  }
  m_pSysMenu->popup(event->globalPos());
  event->accept();
}

void CWizardDlg::paintEvent(QPaintEvent* event) {
  // The printer list is read once the first frame is on the screen (the
  // posted call runs after this paint has been flushed), so that the frame
  // waits neither for the print server nor for libcups to load.
  if (!m_bPaintedOnce) {
    m_bPaintedOnce = true;
    QMetaObject::invokeMethod(
        this, [this] { m_printerList.StartReading(); }, Qt::QueuedConnection);
  }
  if (!isMinimized()) {
    dlg::Dialog::paintEvent(event);
    return;
  }
  // Window systems that still paint a minimised window get the icon, centred.
  const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawPixmap(app::MinimizedIconOrigin(width(), height(), size, size),
                     m_hIcon.pixmap(size, size));
}

void CWizardDlg::ShowPage(int n) {
  if (!m_pCurrentPage) return;  // no window yet
  m_pCurrentPage->setEnabled(false);
  m_pCurrentPage->hide();
  if (dlg::Dialog* page = Page(n)) {
    if (!page->IsCreated()) page->Create(GetTabControl(wz::kTab));  // first shown: built now
    m_pCurrentPage = page;
    m_preview.SetActiveTab(n);
  }
  m_pCurrentPage->move(kPageX, kPageY);
  m_pCurrentPage->show();
  m_pCurrentPage->setEnabled(true);
}

void CWizardDlg::OnSelchangeTab() {
  ShowPage(GetTabControl(wz::kTab)->GetCurSel());
}

void CWizardDlg::OnVertical() {
  m_preview.SetOrientation(0);
}
void CWizardDlg::OnHorizontal() {
  m_preview.SetOrientation(1);
}

// The close box, Alt+F4 and Exit end the run through the base OK processing
// (its read-back only concerns the preview binding), not through the empty OnOK.
void CWizardDlg::OnClose() {
  if (m_bSending) return;  // the outcome of Set or Release comes first
  dlg::Dialog::OnOK();
}
void CWizardDlg::OnExit() {
  OnClose();
}

std::string CWizardDlg::ChosenQueue() {
  return varnel::CPrinterList::ChosenQueue(m_layoutPage.GetComboBox(res::layout::kPrinter));
}

std::vector<QWidget*> CWizardDlg::BeginSending() {
  // The window keeps painting, with the wait cursor, and nothing can start
  // another send or end the run meanwhile.
  std::vector<QWidget*> disabled;
  for (int id : {wz::kSet, wz::kRelease, wz::kExit}) {
    QWidget* button = GetDlgItem(id);
    if (button && button->isEnabled()) {
      button->setEnabled(false);
      disabled.push_back(button);
    }
  }
  m_bSending = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return disabled;
}

void CWizardDlg::EndSending(const std::vector<QWidget*>& disabled) {
  QApplication::restoreOverrideCursor();
  m_bSending = false;
  for (QWidget* button : disabled) button->setEnabled(true);
}

varnel::FailureReason CWizardDlg::AwaitPrinterList(varnel::Deadline deadline) {
  if (m_printerList.listed()) return varnel::FailureReason::kNone;
  const QPointer<QWidget> focus = focusWidget();
  const std::vector<QWidget*> disabled = BeginSending();
  const bool listed = m_printerList.WaitListed(deadline);
  EndSending(disabled);
  if (focus) focus->setFocus();
  // The server just failed to list within this send's own time: asking it
  // again now would run past the deadline.
  return listed ? m_printerList.failure() : varnel::FailureReason::kNoAnswer;
}

varnel::Delivery CWizardDlg::SendAndWait(const std::vector<std::string>& docs,
                                         varnel::Deadline deadline) {
  const std::string queue = ChosenQueue();
  if (!queue.empty()) m_bPrinterChosen = true;
  // The wait lasts up to the deadline. Disabling the focused button moves the
  // focus on; it comes back afterwards.
  const QPointer<QWidget> focus = focusWidget();
  const std::vector<QWidget*> disabled = BeginSending();
  varnel::Delivery delivery;
  QEventLoop loop;
  std::thread worker([&] {
    delivery = m_printerList.SendDocuments(queue, docs, deadline);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  EndSending(disabled);
  if (focus) focus->setFocus();
  return delivery;
}

void CWizardDlg::OnRelease() {
  // One deadline for the list (when it is still being read) and the send.
  const varnel::Deadline deadline = varnel::Clock::now() + m_printerList.sendBudget();
  const varnel::FailureReason unlisted = AwaitPrinterList(deadline);
  m_layoutPage.UpdateData(true);  // its result is not examined
  const varnel::Delivery delivery = unlisted == varnel::FailureReason::kNone
                                        ? SendAndWait(varnel::ReleaseDocuments(), deadline)
                                        : varnel::Delivery::Failed(unlisted);
  MessageBox(app::DeliveryMessage(app::SendAction::kRelease, delivery, m_layoutPage.m_strPrinter),
             dlg::Mb::Ok);
}

void CWizardDlg::OnSet() {
  const varnel::Deadline deadline = varnel::Clock::now() + m_printerList.sendBudget();
  const varnel::FailureReason unlisted = AwaitPrinterList(deadline);
  m_layoutPage.UpdateData(true);  // its result is not examined
  std::array<int, varnel::kSlotCount> firstPageOnly{};
  const auto pages = WatermarkPages();
  for (int slot = 0; slot < varnel::kSlotCount; ++slot)
    firstPageOnly[slot] = pages[slot]->m_bFirstPageOnly;
  const varnel::SetInputs in =
      app::GatherSetInputs(m_layoutPage.m_layout, firstPageOnly, m_preview);
  const varnel::Delivery delivery = unlisted == varnel::FailureReason::kNone
                                        ? SendAndWait(varnel::SetDocuments(in), deadline)
                                        : varnel::Delivery::Failed(unlisted);
  MessageBox(app::DeliveryMessage(app::SendAction::kSet, delivery, m_layoutPage.m_strPrinter),
             dlg::Mb::Ok);
}

void CWizardDlg::OnAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

bool CWizardDlg::DestroyWindow() {
  if (!IsCreated()) return false;
  const std::uint64_t failedBefore = settings::GetProfileStats().failed_writes;
  {
    // Every write of the shutdown reaches the disk once, when this ends.
    settings::ProfileGroup writeOnce(m_strIniPath);
    m_preview.SaveLayout();  // the one place LAYOUT is written
    const std::string chosenQueue = m_bPrinterChosen ? ChosenQueue() : std::string();
    // The watermark pages save as they go: TAB2..TAB5, then page 1 writes the
    // library and TAB1.
    m_layoutPage.DestroyWindow();
    m_watermarkPage2.DestroyWindow();
    m_watermarkPage3.DestroyWindow();
    m_watermarkPage4.DestroyWindow();
    m_watermarkPage5.DestroyWindow();
    m_watermarkPage1.DestroyWindow();
    // Written last, so that a file without it keeps its sections in their order.
    const auto& listed = m_printerList.printers();
    if (std::any_of(listed.begin(), listed.end(),
                    [&](const varnel::PrinterInfo& p) { return p.name == chosenQueue; }))
      settings::WriteRememberedPrinter(m_strIniPath, chosenQueue);
  }
  // A save that failed is said before the window goes; the run then ends as usual.
  if (settings::GetProfileStats().failed_writes != failedBefore) {
    MessageBox(app::SaveFailureMessage(m_strIniPath, settings::LastSaveError(m_strIniPath)),
               dlg::Mb::Ok);
  }
  m_pCurrentPage = nullptr;
  delete m_pSysMenu;  // a new run builds its own
  m_pSysMenu = nullptr;
  return dlg::Dialog::DestroyWindow();
}
