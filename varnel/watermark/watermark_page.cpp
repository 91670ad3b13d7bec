#include "watermark/watermark_page.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "dialog/data_exchange.h"
#include "dialog/list_box.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

using namespace res::wmpage;

namespace {

constexpr int kTemporary = 100;  // second argument of the preview: not remembered
constexpr int kTextLimitPage1 = 20;
constexpr int kAngleMin = -90, kAngleMax = 90;
constexpr int kPositionMin = -150, kPositionMax = 150;

constexpr std::array<int, 10> kEntryControls = {kAngleSlider, kAngle, kCentre, kRelative, kXPos,
                                                kYPos,        kXSpin, kYSpin,  kText,     kFont};
constexpr std::array<int, 4> kPositionControls = {kXPos, kYPos, kXSpin, kYSpin};

// The fields of a page's exchange, named after their members.
enum class Field { Text, Angle, X, Y, PosMode, List, Spare, FirstPage };
using Order = std::array<Field, 8>;
constexpr Order kOrderPage1 = {Field::Text,    Field::Angle, Field::X,     Field::Y,
                               Field::PosMode, Field::List,  Field::Spare, Field::FirstPage};
constexpr Order kOrderPage2 = {Field::Angle, Field::PosMode, Field::FirstPage, Field::Spare,
                               Field::List,  Field::Text,    Field::X,         Field::Y};
constexpr Order kOrderPage4 = {Field::PosMode, Field::FirstPage, Field::Spare, Field::List,
                               Field::Y,       Field::Angle,     Field::X,     Field::Text};

const Order& ExchangeOrder(int page) {
  if (page == 1) return kOrderPage1;
  if (page == 4) return kOrderPage4;
  return kOrderPage2;  // pages 2, 3 and 5
}

// What a numeric field accepts as typed: a sign or digit first, digits after.
bool PassesCharacterFilter(const std::string& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool digit = c >= '0' && c <= '9';
    if (!digit && !(i == 0 && c == '-')) return false;
  }
  return true;
}

// Decimal value of a text that passed the filter; saturates instead of
// overflowing, so a long run of digits is simply out of range.
long long DecimalValue(const std::string& t) {
  long long v = 0;
  const bool negative = !t.empty() && t[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < t.size(); ++i) {
    v = std::min<long long>(v * 10 + (t[i] - '0'), INT_MAX + 1LL);
  }
  return negative ? -v : v;
}

}  // namespace

// The page's list control seen as the library's ordered names.
class CWatermarkPage::ListNames : public watermark::LibraryNames {
 public:
  explicit ListNames(dlg::ListBox& list) : m_list(list) {}
  void Reset() override { m_list.ResetContent(); }
  void Append(const std::string& name) override { m_list.AddString(name); }
  void AppendAll(const std::vector<std::string>& names) override { m_list.AddStrings(names); }
  int Count() const override { return m_list.GetCount(); }
  std::string NameAt(int position) const override { return m_list.GetText(position); }

 private:
  dlg::ListBox& m_list;
};

CWatermarkPage::CWatermarkPage(int page)
    : Dialog(res::WatermarkPageTemplate(page)),
      m_nSlot(page >= 1 && page <= res::kWatermarkPageCount ? page - 1 : 0),
      m_strIniPath(settings::SettingsFilePath()) {
  m_bFirstPageOnly = settings::ReadTabOnlyPageCheck(m_strIniPath, Page());

  Bind(kText, dlg::Notify::EditChange, &CWatermarkPage::OnChangeText);
  Bind(kAngle, dlg::Notify::EditUpdate, &CWatermarkPage::OnUpdateAngle);
  Bind(kXPos, dlg::Notify::EditUpdate, &CWatermarkPage::OnUpdateXPos);
  Bind(kYPos, dlg::Notify::EditUpdate, &CWatermarkPage::OnUpdateYPos);
  Bind(kCentre, dlg::Notify::Clicked, &CWatermarkPage::OnCentre);
  Bind(kRelative, dlg::Notify::Clicked, &CWatermarkPage::OnRelative);
  Bind(kFont, dlg::Notify::Clicked, &CWatermarkPage::OnFont);
  Bind(kList, dlg::Notify::SelChange, &CWatermarkPage::OnSelChangeList);
  Bind(kFirstPageOnly, dlg::Notify::Clicked, &CWatermarkPage::OnFirstPageOnly);
  Bind(kShowAll, dlg::Notify::Clicked, &CWatermarkPage::OnShowAll);
  Bind(kShowOwn, dlg::Notify::Clicked, &CWatermarkPage::OnShowOwn);
  Bind(kText, dlg::Notify::SetFocus, &CWatermarkPage::OnSetFocusText);
}

CWatermarkPage::~CWatermarkPage() = default;

const std::string& CWatermarkPage::IniPath() const {
  return m_pIniPath ? *m_pIniPath : m_strIniPath;
}

dlg::ListBox* CWatermarkPage::List() const {
  return GetListBox(kList);
}

WatermarkEntry& CWatermarkPage::Row() {
  // Row 0 belongs to "<None>" and is never edited.
  if (m_nListIndex >= 1 && m_nListIndex < watermark::kLibraryPositions)
    return m_entries[m_nListIndex];
  m_spareRow = {};
  return m_spareRow;
}

COLORREF CWatermarkPage::ShadeColour(int colourIndex) const {
  const std::vector<COLORREF>& colors = m_fontDlg.m_shadeCombo.m_colors;
  if (colors.empty()) return 0;
  return colors[std::clamp<std::size_t>(colourIndex, 0, colors.size() - 1)];
}

void CWatermarkPage::EnableEntryControls(bool enable) {
  for (int id : kEntryControls) EnableDlgItem(id, enable);
}

void CWatermarkPage::EnablePositionControls(bool enable) {
  for (int id : kPositionControls) EnableDlgItem(id, enable);
}

// --- Data exchange ---------------------------------------------------------------

void CWatermarkPage::ExchangeInt(dlg::DataExchange& dx, int id, int& member) {
  if (m_bQuietRead && dx.m_bSaveAndValidate && !dlg::TakesWholeNumber(*this, id)) return;
  dlg::DDX_Text(dx, id, member);
}

void CWatermarkPage::DoDataExchange(dlg::DataExchange& dx) {
  for (Field f : ExchangeOrder(Page())) {
    switch (f) {
      case Field::Text:
        dlg::DDX_Text(dx, kText, m_strText);
        // Page 1 limits what can be typed to 20 bytes but does not refuse a
        // longer name that a hand-edited file brought: it is shown whole.
        if (Page() == 1 && !dx.m_bSaveAndValidate)
          dlg::DDV_MaxChars(dx, m_strText, kTextLimitPage1);
        break;
      case Field::Angle:
        ExchangeInt(dx, kAngle, m_nAngle);
        break;
      case Field::X:
        ExchangeInt(dx, kXPos, m_nXPos);
        break;
      case Field::Y:
        ExchangeInt(dx, kYPos, m_nYPos);
        break;
      case Field::PosMode:
        dlg::DDX_Radio(dx, kCentre, m_nPosMode);
        break;
      case Field::List:
        dlg::DDX_LBIndex(dx, kList, m_nListIndex);
        break;
      case Field::Spare:
        dlg::DDX_Check(dx, kSpareCheck, m_bSpare1051);
        break;
      case Field::FirstPage:
        dlg::DDX_Check(dx, kFirstPageOnly, m_bFirstPageOnly);
        break;
    }
  }
}

void CWatermarkPage::QuietRead() {
  m_bQuietRead = true;
  UpdateData(true);
  m_bQuietRead = false;
}

// --- Life ------------------------------------------------------------------------

bool CWatermarkPage::OnInitDialog() {
  Dialog::OnInitDialog();
  dlg::Trackbar* slider = GetTrackbar(kAngleSlider);
  slider->setRange(kAngleMin, kAngleMax);
  slider->setPageStep(10);
  slider->setSingleStep(1);
  GetUpDown(kXSpin)->SetBuddy(GetEdit(kXPos));
  GetUpDown(kXSpin)->SetRange(kPositionMin, kPositionMax);
  GetUpDown(kYSpin)->SetBuddy(GetEdit(kYPos));
  GetUpDown(kYSpin)->SetRange(kPositionMin, kPositionMax);
  RefuseOutsideText(kText);
  CheckDlgButton(kShowOwn, 1);
  UpdateData(false);
  LoadPageSettings();
  return true;
}

void CWatermarkPage::OnShowWindow(bool show) {
  Dialog::OnShowWindow(show);
  if (!show || !m_pPreview) return;
  m_pPreview->SetBinding(0, kTemporary);
  m_pPreview->m_bLoaded[m_nSlot] = 1;
  m_pPreview->SetPagesPerSheet(1, kTemporary);
  m_nListIndex = m_pPreview->GetWatermarkSelection(m_nSlot);
  List()->SetCurSel(m_nListIndex);
  OnSelChangeList();
  UpdateData(true);
}

bool CWatermarkPage::DestroyWindow() {
  // The save reads the controls, so it runs before they are gone.
  if (IsCreated()) {
    if (Page() == 1)
      SaveLibrary();
    else
      SavePageSettings();
  }
  return Dialog::DestroyWindow();
}

// --- Library table ----------------------------------------------------------------

void CWatermarkPage::FillLibrary() {
  if (!List()) return;
  ListNames names(*List());
  watermark::FillLibrary(IniPath(), names, m_entries);
}

void CWatermarkPage::LoadPageSettings() {
  settings::ProfileGroup group(IniPath());
  FillLibrary();
  const watermark::TabChoice choice =
      watermark::LayTabOver(IniPath(), Page(), List()->GetCount() - 1, m_entries);
  m_bFirstPageOnly = choice.firstPageOnly;
  if (m_pPreview) m_pPreview->SetWatermarkSelection(choice.list, m_nSlot);
  List()->SetCurSel(0);
  OnSelChangeList();
}

void CWatermarkPage::ReloadLibrary() {
  FillLibrary();
}

void CWatermarkPage::RemoveEntry(int position) {
  if (!List()) return;
  watermark::RemoveEntryRows(m_entries, List()->GetCount(), position);
}

void CWatermarkPage::SavePageSettings() {
  if (!List()) return;
  settings::ProfileGroup group(IniPath());
  QuietRead();
  const int selection = m_pPreview ? m_pPreview->GetWatermarkSelection(m_nSlot) : -1;
  watermark::WriteTab(IniPath(), Page(), m_bFirstPageOnly, selection, ListNames(*List()),
                      m_entries);
}

void CWatermarkPage::SaveLibrary() {
  if (!List()) return;
  settings::ProfileGroup group(IniPath());
  QuietRead();
  const int selection = m_pPreview ? m_pPreview->GetWatermarkSelection(m_nSlot) : -1;
  watermark::WriteLibraryAndTab1(IniPath(), m_bFirstPageOnly, selection, ListNames(*List()),
                                 m_entries);
}

// --- Choosing an entry --------------------------------------------------------------

void CWatermarkPage::OnSelChangeList() {
  // A refused read-back keeps the entry the page holds; the writing exchange
  // below shows it in the list again, and the list box keeps the program's
  // choice over the rest of the user's action.
  UpdateData(true);
  // A position naming no list item (nothing selected) is taken as "<None>".
  if (m_nListIndex < 0 || m_nListIndex >= List()->GetCount()) m_nListIndex = 0;

  if (m_nListIndex != 0) {
    EnableEntryControls(true);
    if (m_pPreview) m_pPreview->SetWatermarkSelection(m_nListIndex, m_nSlot);
    m_strText = List()->GetText(m_nListIndex);
    const WatermarkEntry row = Row();
    m_nXPos = row.x;
    m_nYPos = row.y;
    m_fontDlg.m_nFontIndex = watermark::FontRowIndex(row.font);
    m_fontDlg.m_nShadeIndex = watermark::ShadeIndexOf(row.shade);
    m_fontDlg.m_bOutline = row.outline;
    m_fontDlg.m_strFontSize = std::to_string(row.size);
    m_nPosMode = (m_nXPos != 0 || m_nYPos != 0) ? 1 : 0;
    UpdateData(false);
    dlg::Trackbar* slider = GetTrackbar(kAngleSlider);
    slider->SetPos(row.angle);
    OnHScroll(dlg::kThumbPosition, slider->GetPos(), slider);
    if (m_nXPos == 0 && m_nYPos == 0)
      OnCentre();
    else
      OnRelative();
    ApplyEntryToPreview();
    return;
  }

  m_strText.clear();
  m_nListIndex = 0;
  m_nAngle = 0;
  m_nPosMode = 0;
  m_nXPos = 0;
  m_nYPos = 0;
  UpdateData(false);
  OnChangeText();
  EnableEntryControls(false);
  // The first pass (end of LoadPageSettings) leaves the tab's saved choice alone.
  if (m_bInitialSelectDone && m_pPreview) m_pPreview->SetWatermarkSelection(0, m_nSlot);
  m_bInitialSelectDone = true;
}

void CWatermarkPage::ApplyEntryToPreview() {
  UpdateData(true);
  if (!m_pPreview) return;
  const WatermarkEntry row = Row();
  m_pPreview->SetWatermarkText(List()->GetText(m_nListIndex), m_nSlot);
  m_pPreview->SetWatermarkAngle(row.angle, m_nSlot);
  m_pPreview->SetWatermarkPosition(row.x, row.y, m_nSlot);
  m_pPreview->SetWatermarkFont(watermark::FontRowIndex(row.font), m_nSlot);
  m_pPreview->SetWatermarkShade(ShadeColour(watermark::ShadeColourIndexForPercent(row.shade)),
                                m_nSlot);
  m_pPreview->SetWatermarkShadeLevel(row.shade, m_nSlot);
  m_pPreview->SetWatermarkFontSize(row.size, m_nSlot);
  m_pPreview->SetWatermarkOutline(row.outline, m_nSlot);
}

// --- Angle ---------------------------------------------------------------------------

void CWatermarkPage::OnHScroll(int code, int pos, QWidget* slider) {
  m_nAngle = GetTrackbar(kAngleSlider)->GetPos();
  UpdateData(false);
  Row().angle = static_cast<std::int16_t>(m_nAngle);
  if (m_pPreview) m_pPreview->SetWatermarkAngle(m_nAngle, m_nSlot);
  Dialog::OnHScroll(code, pos, slider);
}

void CWatermarkPage::ShowAgainSelected(int id) {
  UpdateData(false);
  SelectAllText(id);
}

void CWatermarkPage::OnUpdateAngle() {
  const std::string t = GetDlgItemText(kAngle);
  dlg::Trackbar* slider = GetTrackbar(kAngleSlider);
  if (t.empty()) {
    m_nAngle = 0;
    ShowAgainSelected(kAngle);
    slider->SetPos(0);
    OnHScroll(dlg::kThumbPosition, 0, slider);
    return;
  }
  if (!PassesCharacterFilter(t)) return ShowAgainSelected(kAngle);
  const long long v = DecimalValue(t);
  if (v < kAngleMin || v > kAngleMax) return ShowAgainSelected(kAngle);
  if (t == "-") return;  // a sign waiting for its digits
  UpdateData(true);
  slider->SetPos(m_nAngle);
  OnHScroll(dlg::kThumbPosition, slider->GetPos(), slider);
}

// --- Position --------------------------------------------------------------------------

void CWatermarkPage::OnUpdateXPos() {
  OnUpdatePosition(kXPos, m_nXPos);
}
void CWatermarkPage::OnUpdateYPos() {
  OnUpdatePosition(kYPos, m_nYPos);
}

void CWatermarkPage::OnUpdatePosition(int id, int& member) {
  const std::string t = GetDlgItemText(id);
  if (t.empty()) {
    // The row and the preview keep the old value until a number is typed.
    member = 0;
    return ShowAgainSelected(id);
  }
  if (!PassesCharacterFilter(t)) return ShowAgainSelected(id);
  const long long v = DecimalValue(t);
  if (v < kPositionMin || v > kPositionMax) return ShowAgainSelected(id);
  if (t == "-") return;
  UpdateData(true);
  if (m_pPreview) m_pPreview->SetWatermarkPosition(m_nXPos, m_nYPos, m_nSlot);
  Row().x = static_cast<std::int16_t>(m_nXPos);
  Row().y = static_cast<std::int16_t>(m_nYPos);
}

void CWatermarkPage::OnCentre() {
  // The members keep x and y: the disabled fields show them, OnRelative takes them up.
  EnablePositionControls(false);
  UpdateData(true);
  Row().x = 0;
  Row().y = 0;
  if (m_pPreview) m_pPreview->SetWatermarkPosition(0, 0, m_nSlot);
}

void CWatermarkPage::OnRelative() {
  EnablePositionControls(true);
  UpdateData(true);
  Row().x = static_cast<std::int16_t>(m_nXPos);
  Row().y = static_cast<std::int16_t>(m_nYPos);
  if (m_pPreview) m_pPreview->SetWatermarkPosition(m_nXPos, m_nYPos, m_nSlot);
}

// --- Font --------------------------------------------------------------------------------

void CWatermarkPage::OnFont() {
  if (m_fontDlg.DoModal() != dlg::IDOK) return;
  const auto size = static_cast<std::int16_t>(std::atoi(m_fontDlg.m_strFontSize.c_str()));
  const int shadeIndex = std::clamp(m_fontDlg.m_nShadeIndex, 0, watermark::kShadeColours - 1);
  if (m_pPreview) {
    m_pPreview->SetWatermarkFont(watermark::FontRowIndex(m_fontDlg.m_nFontIndex), m_nSlot);
    m_pPreview->SetWatermarkFontSize(size, m_nSlot);
    m_pPreview->SetWatermarkShade(ShadeColour(watermark::ShadeColourIndexForIndex(shadeIndex)),
                                  m_nSlot);
    m_pPreview->SetWatermarkOutline(m_fontDlg.m_bOutline, m_nSlot);
    m_pPreview->SetWatermarkShadeLevel(static_cast<std::int16_t>(shadeIndex * 10), m_nSlot);
  }
  UpdateData(true);
  WatermarkEntry& row = Row();
  row.font = static_cast<std::int16_t>(m_fontDlg.m_nFontIndex);
  row.size = size;
  row.shade = static_cast<std::int16_t>(shadeIndex * 10);
  row.outline = static_cast<std::int16_t>(m_fontDlg.m_bOutline);
}

// --- Show, first page, text -----------------------------------------------------------------

void CWatermarkPage::OnShowAll() {
  if (m_pPreview) m_pPreview->SetShowAllWatermarks(1, m_nSlot);
}

void CWatermarkPage::OnShowOwn() {
  if (m_pPreview) m_pPreview->SetShowAllWatermarks(0, m_nSlot);
}

void CWatermarkPage::OnFirstPageOnly() {
  // No exchange: the automatic check box has already changed its own state.
  m_bFirstPageOnly = m_bFirstPageOnly == 1 ? 0 : 1;
}

void CWatermarkPage::OnSetFocusText() {
  // The text field never keeps the focus, so it cannot be typed into.
  FocusDlgItem(kList);
}

void CWatermarkPage::OnChangeText() {
  UpdateData(true);
  if (m_pPreview) m_pPreview->SetWatermarkText(m_strText, m_nSlot);
  if (m_nListIndex >= 1 && m_nListIndex < List()->GetCount()) {
    List()->DeleteString(m_nListIndex);
    List()->InsertString(m_nListIndex, m_strText);
    List()->SetCurSel(m_nListIndex);
  }
}

void CWatermarkPage::ClearWatermark() {
  UpdateData(true);
  if (!m_pPreview) return;
  m_pPreview->SetWatermarkText("", m_nSlot);
  m_pPreview->SetWatermarkAngle(0, m_nSlot);
  m_pPreview->SetWatermarkPosition(0, 0, m_nSlot);
  m_pPreview->SetWatermarkFont(0, m_nSlot);
  m_pPreview->SetWatermarkShade(ShadeColour(0), m_nSlot);
  m_pPreview->SetWatermarkShadeLevel(0, m_nSlot);
  m_pPreview->SetWatermarkFontSize(0, m_nSlot);
  m_pPreview->SetWatermarkOutline(0, m_nSlot);
}
