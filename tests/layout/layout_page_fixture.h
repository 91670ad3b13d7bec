#pragma once
// A Layout tab hosted in a plain widget, offscreen, with a settings file of
// its own and the preview it talks to. Controls are reached by id and driven
// with real input where Qt makes that simple.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "dialog/combo_box.h"
#include "dialog/test_seam.h"
#include "dialog/up_down.h"
#include "layout/layout_page.h"
#include "preview/preview_ctrl.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace ids = res::layout;

class LayoutPageTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath("varnel.ini").toStdString();
    settings::OverrideSettingsFilePath(m_path);
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
    CLayoutPage::s_nLastPagesPerSheet = 0;  // a fresh process
  }

  void TearDown() override {
    if (m_page) m_page->DestroyWindow();  // detach before the host goes
    m_host.reset();
    m_page.reset();
    settings::OverrideSettingsFilePath("");
  }

  // The file holds `section` as its whole content (CRLF lines).
  void WriteSettings(const std::string& content) {
    std::ofstream(m_path, std::ios::binary) << content;
  }

  // Constructs the page (it reads the file), hands it the preview and creates
  // it hidden in the host, as the main dialog does.
  void Create() {
    m_preview = std::make_unique<CPreviewCtrl>(m_path);
    m_page = std::make_unique<CLayoutPage>();
    m_page->m_pPreview = m_preview.get();
    m_host = std::make_unique<QWidget>();
    m_host->resize(480, 320);
    ASSERT_TRUE(m_page->Create(m_host.get()));
    m_host->show();
  }

  // Create, then show the page: its first OnShowWindow.
  void Open() {
    Create();
    m_page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
  }

  CLayoutPage& Page() { return *m_page; }
  CPreviewCtrl& Preview() { return *m_preview; }

  QWidget* Item(int id) { return m_page->GetDlgItem(id); }
  bool Enabled(int id) { return Item(id)->isEnabled(); }
  int Checked(int id) { return m_page->IsDlgButtonChecked(id); }
  QLineEdit* SizeEdit() { return m_page->GetEdit(ids::kBindingSize); }
  std::string SizeText() { return m_page->GetDlgItemText(ids::kBindingSize); }
  bool SizeFullySelected() {
    QLineEdit* e = SizeEdit();
    return e->hasSelectedText() && e->selectedText() == e->text();
  }

  // A mouse click on a button, as the user makes it (ignored when disabled).
  void Click(int id) { QTest::mouseClick(m_page->GetButton(id), Qt::LeftButton); }

  // The user picks item `index` of a drop-list: what QComboBox does when an
  // item is chosen from its list (the layer turns `activated` into SelChange).
  void Choose(int id, int index) {
    dlg::ComboBox* combo = m_page->GetComboBox(id);
    ASSERT_LT(index, combo->count());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  // Replaces the edit's whole text in one change, as a paste over a full
  // selection does (one text update, unlike typing key by key).
  void PasteSize(const QString& text) {
    SizeEdit()->selectAll();
    SizeEdit()->insert(text);
  }

  QTemporaryDir m_dir;
  std::string m_path;
  std::unique_ptr<CPreviewCtrl> m_preview;
  std::unique_ptr<CLayoutPage> m_page;
  std::unique_ptr<QWidget> m_host;
};
