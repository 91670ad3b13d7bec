// The program as shipped, on its own CUPS spooler: a private scheduler's
// queues fill the printer combo, and Set and Release reach the chosen queue's
// printer as the documented bytes.
#include <QPushButton>

#include "dialog/combo_box.h"
#include "dialog/test_seam.h"
#include "printer/command_stream.h"
#include "private_cups.h"
#include "res/resource_ids.h"
#include "wizard_fixture.h"

namespace {

using apptest::WizardTest;

class CupsWizardTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    m_useProgramSpooler = true;
    ASSERT_TRUE(m_cups.Start()) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("alpha")) << m_cups.error();
    ASSERT_TRUE(m_cups.AddQueue("beta")) << m_cups.error();
    ASSERT_TRUE(m_cups.SetDefault("beta")) << m_cups.error();
  }

  varnel::fixture::PrivateCups m_cups;
};

TEST_F(CupsWizardTest, SetAndReleaseReachTheChosenPrinter) {
  WriteIni("[LAYOUT]\r\nPAGECOUNT=1\r\nBINDCHK=1\r\nBINDSIZE=12\r\nBINDDIR=1\r\n");
  Run([](CWizardDlg& d) {
    dlg::ComboBox* combo = d.m_layoutPage.GetComboBox(res::layout::kPrinter);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetWindowText(), "beta");
    d.GetPushButton(res::wizard::kSet)->click();
    combo->SetCurSel(0);  // "alpha"
    d.GetPushButton(res::wizard::kRelease)->click();
  });

  EXPECT_EQ(m_cups.WaitForJobs("beta", 2),
            (std::vector<std::string>{varnel::ResetStream(), "\x1b+7;2;0;0;0*\x1b+8;2;12*"}));
  EXPECT_EQ(m_cups.WaitForJobs("alpha", 1), (std::vector<std::string>{varnel::ResetStream()}));
  const auto& shown = dlg::TestSeam::Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("프린터 설정이 변경되었습니다."));
  EXPECT_EQ(shown[1].text, QString::fromUtf8("프린터 설정이 초기화되었습니다."));
}

}  // namespace
