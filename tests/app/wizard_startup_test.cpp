// The main dialog after start-up: six tabs over six pages with the Layout
// page on top, the preview told, the printers listed, the window menu built.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <atomic>
#include <functional>

#include "dialog/combo_box.h"
#include "dialog/tab_control.h"
#include "dialog/test_seam.h"
#include "preview/preview_widget.h"
#include "res/resource_ids.h"
#include "app/wizard_fixture.h"

namespace {

namespace wz = res::wizard;
using apptest::WizardTest;

TEST_F(WizardTest, StartsOnTheLayoutTabWithEverySlotLoadedAndOnlyThatPageBuilt) {
  Run([](CWizardDlg& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Dorrin Halvey 프린터 마법사 1.12"));
    dlg::TabControl* tab = d.GetTabControl(wz::kTab);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetItemCount(), 6);
    const char* texts[] = {"Layout",     "Watermark1", "Watermark2",
                           "Watermark3", "Watermark4", "Watermark5"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tab->TabBar()->tabText(i), texts[i]);
    EXPECT_EQ(tab->GetCurSel(), 0);

    for (int n = 0; n < 6; ++n) {
      SCOPED_TRACE(n);
      dlg::Dialog* page = d.Page(n);
      // Only the page shown is built; the others get their window when first shown.
      EXPECT_EQ(page->IsCreated(), n == 0);
      EXPECT_EQ(page->parentWidget() == tab, n == 0);
      EXPECT_EQ(page->isVisible(), n == 0);
      EXPECT_EQ(page->isEnabled(), n == 0);
    }
    EXPECT_EQ(d.CurrentPage(), &d.m_layoutPage);
    EXPECT_EQ(d.m_layoutPage.pos(), QPoint(1, 35));
    EXPECT_EQ(d.m_preview.m_nActiveTab, 0);
    // Every watermark slot of the preview is loaded from the file all the same.
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(d.m_preview.m_bLoaded[slot], 1) << slot;
    for (int n = 1; n < 6; ++n) {
      SCOPED_TRACE(n);
      d.ShowPage(n);
      EXPECT_TRUE(d.Page(n)->IsCreated());
      EXPECT_EQ(d.Page(n)->parentWidget(), tab);
      EXPECT_EQ(d.Page(n)->pos(), QPoint(1, 35));
    }

    EXPECT_EQ(d.IsDlgButtonChecked(wz::kVertical), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(wz::kHorizontal), 0);
    EXPECT_EQ(d.m_preview.m_nOrientation, 0);
    EXPECT_FALSE(d.GetPushButton(wz::kHelp)->isVisible());
    EXPECT_FALSE(d.windowIcon().isNull());
    EXPECT_FALSE(d.OnQueryDragIcon().isNull());
  });
}

// The initialisation returns true, so the focus goes to the first tab-stop
// control: the tab control, not the orientation radios before it (they have
// no tab stop).
TEST_F(WizardTest, TheFocusStartsOnTheTabControl) {
  Run([](CWizardDlg& d) {
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    dlg::TabControl* tab = d.GetTabControl(wz::kTab);
    QWidget* focus = d.focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == tab || tab->isAncestorOf(focus)) << focus->objectName().toStdString();
    // Its arrow keys move between the tabs as the user's choice.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &right);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_EQ(d.CurrentPage(), &d.m_watermarkPage1);
  });
}

// The preview takes static 1006's place and, like the orientation radios,
// lies above the tab control and so above every page.
TEST_F(WizardTest, PreviewAndRadiosLieAboveThePages) {
  Run([](CWizardDlg& d) {
    auto* shown = qobject_cast<preview::PreviewWidget*>(d.GetDlgItem(wz::kPreview));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ctrl(), &d.m_preview);
    for (int n = 0; n < 6; ++n) {
      SCOPED_TRACE(n);
      d.ShowPage(n);
      for (int id : {wz::kPreview, wz::kVertical, wz::kHorizontal}) {
        QWidget* control = d.GetDlgItem(id);
        QWidget* top = d.childAt(control->geometry().center());
        EXPECT_TRUE(top == control || control->isAncestorOf(top)) << id;
      }
    }
  });
}

TEST_F(WizardTest, CrossPointersReachTheDialogsOwnMembers) {
  Run([](CWizardDlg& d) {
    EXPECT_EQ(d.m_layoutPage.m_pPreview, &d.m_preview);
    CWatermarkPage* pages[] = {&d.m_watermarkPage1, &d.m_watermarkPage2, &d.m_watermarkPage3,
                               &d.m_watermarkPage4, &d.m_watermarkPage5};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(d.m_layoutPage.m_pWatermarkPage[i], pages[i]);
      EXPECT_EQ(pages[i]->m_pPreview, &d.m_preview);
      EXPECT_EQ(pages[i]->m_pIniPath, &d.m_strIniPath);
      EXPECT_EQ(pages[i]->Page(), i + 1);
    }
  });
}

// The printer list is read once the window has painted its first frame, on
// its own thread, and fills the combo without anyone waiting for it: the
// first frame waits neither for the print server nor for libcups to load.
TEST_F(WizardTest, ThePrinterListIsReadOnceTheFirstFrameIsPainted) {
  struct CountingSpooler : varnel::MemorySpooler {
    using MemorySpooler::MemorySpooler;
    std::vector<varnel::PrinterInfo> EnumPrinters(varnel::Deadline deadline) override {
      askedAfterPaint = painted.load();
      asked = true;
      return MemorySpooler::EnumPrinters(deadline);
    }
    std::atomic<bool> painted{false}, asked{false}, askedAfterPaint{false};
  };
  struct PaintWatch : QObject {
    explicit PaintWatch(std::atomic<bool>& seen) : seen(seen) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && qobject_cast<CWizardDlg*>(o)) seen = true;
      return false;
    }
    std::atomic<bool>& seen;
  };
  auto spooler = std::make_shared<CountingSpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  m_spooler = spooler;
  m_waitForPrinterList = false;
  PaintWatch watch(spooler->painted);
  qApp->installEventFilter(&watch);
  Run([&](CWizardDlg& d) {
    QElapsedTimer waited;
    waited.start();
    while (!d.m_printerList.listed() && waited.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(spooler->asked);
    EXPECT_TRUE(spooler->askedAfterPaint);
    EXPECT_EQ(d.m_layoutPage.GetComboBox(res::layout::kPrinter)->GetCount(), 2);
  });
  qApp->removeEventFilter(&watch);
}

TEST_F(WizardTest, PrinterComboListsThePrintersWithTheDefaultSelected) {
  Run([](CWizardDlg& d) {
    dlg::ComboBox* combo = d.m_layoutPage.GetComboBox(res::layout::kPrinter);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(0), "alpha");
    EXPECT_EQ(combo->GetLBText(1), "beta");
    EXPECT_EQ(combo->GetCurSel(), 1);
  });
}

// Without printers, or without memory for their records, the dialog still
// opens and the combo keeps its template item.
TEST_F(WizardTest, WithoutPrintersTheComboKeepsItsTemplateItem) {
  for (bool noMemory : {false, true}) {
    SCOPED_TRACE(noMemory);
    dlg::TestSeam::Reset();
    m_spooler = std::make_shared<varnel::MemorySpooler>();
    m_spooler->SetNoMemory(noMemory);
    bool opened = false;
    Run([&](CWizardDlg& d) {
      opened = true;
      dlg::ComboBox* combo = d.m_layoutPage.GetComboBox(res::layout::kPrinter);
      ASSERT_EQ(combo->GetCount(), 1);
      EXPECT_EQ(combo->GetLBText(0), "test");
    });
    EXPECT_TRUE(opened);
    const auto& shown = dlg::TestSeam::Messages();
    ASSERT_EQ(shown.size(), noMemory ? 1u : 0u);
    if (noMemory) {
      EXPECT_EQ(shown[0].text, "Not enough memory...");
    }
  }
}

TEST_F(WizardTest, WindowMenuEndsWithTheAboutEntryAndItAndTheButtonOpenTheAboutBox) {
  Run([](CWizardDlg& d) {
    QMenu* menu = d.GetSystemMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text(), "&About Varnel...");

    actions.back()->trigger();
    d.GetPushButton(wz::kAbout)->click();
    d.OnSysCommand(res::kAboutCommand | 0x7);  // the low four bits do not count
  });
  const auto& dialogs = dlg::TestSeam::Dialogs();
  // Three about boxes, then the main dialog itself.
  ASSERT_EQ(dialogs.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialogs[i].templateId, res::kAboutDialog) << i;
  EXPECT_EQ(dialogs[3].templateId, res::kMainDialog);
}

// The platform's window menu cannot be extended here, so the dialog offers
// its own: Alt+Space and the dialog's context menu both open it.
TEST_F(WizardTest, AltSpaceAndTheContextMenuOpenTheWindowMenu) {
  struct Way {
    const char* name;
    std::function<void(CWizardDlg&)> open;
  };
  const Way ways[] = {
      {"Alt+Space",
       [](CWizardDlg& d) {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
         QCoreApplication::sendEvent(&d, &press);
       }},
      {"context menu on the dialog",
       [](CWizardDlg& d) {
         const QPoint at(5, 5);
         QContextMenuEvent menu(QContextMenuEvent::Mouse, at, d.mapToGlobal(at));
         QCoreApplication::sendEvent(&d, &menu);
       }},
      {"context menu over a page",
       [](CWizardDlg& d) {
         // A right click on a page's empty area reaches the dialog.
         QWidget* page = d.CurrentPage();
         const QPoint at(2, page->height() - 2);
         QContextMenuEvent menu(QContextMenuEvent::Mouse, at, page->mapToGlobal(at));
         QCoreApplication::sendEvent(page, &menu);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Run([&](CWizardDlg& d) {
      QMenu* menu = d.GetSystemMenu();
      ASSERT_NE(menu, nullptr);
      ASSERT_FALSE(menu->isVisible());
      way.open(d);
      EXPECT_TRUE(menu->isVisible());
      menu->hide();
    });
  }
}

TEST_F(WizardTest, OrientationRadiosTurnThePreview) {
  Run([](CWizardDlg& d) {
    d.GetButton(wz::kHorizontal)->click();
    EXPECT_EQ(d.m_preview.m_nOrientation, 1);
    d.GetButton(wz::kVertical)->click();
    EXPECT_EQ(d.m_preview.m_nOrientation, 0);
  });
}

}  // namespace
