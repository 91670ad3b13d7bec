#include "watermark/watermark_page.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "dialog/cp949.h"
#include "dialog/data_exchange.h"
#include "dialog/decimal_text.h"
#include "dialog/list_box.h"
#include "dialog/trackbar.h"
#include "dialog/up_down.h"
#include "dialog/window_text.h"
#include "settings/domain.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "watermark/entry_shown.h"

using namespace res::wmpage;

namespace {

constexpr int kTemporary = 100;  // second argument of the preview: not remembered
using model::kAngleMax;
using model::kAngleMin;
using model::kPositionMax;
using model::kPositionMin;

// Controls that need a chosen entry. The list, the first-page check box and the show buttons are
// left out, so they stay usable under the none item.
constexpr std::array<int, 10> kEntryControls = {kAngleSlider, kAngle, kCentre, kRelative, kXPos,
                                                kYPos,        kXSpin, kYSpin,  kText,     kFont};
// A subset of kEntryControls that is also switched off while an entry is centred.
constexpr std::array<int, 4> kPositionControls = {kXPos, kYPos, kXSpin, kYSpin};

// The fields of a page's exchange, named after their members.
enum class Field { Text, Angle, X, Y, PosMode, List, Spare, FirstPage };
using Order = std::array<Field, 8>;
// Each order must name all eight fields. The compiler does not notice a missing one: the array
// would be filled up with Field::Text, whose value is 0, and the text would be exchanged twice.
constexpr Order kOrderPage1 = {Field::Text,    Field::Angle, Field::X,     Field::Y,
                               Field::PosMode, Field::List,  Field::Spare, Field::FirstPage};
constexpr Order kOrderPage2 = {Field::Angle, Field::PosMode, Field::FirstPage, Field::Spare,
                               Field::List,  Field::Text,    Field::X,         Field::Y};
constexpr Order kOrderPage4 = {Field::PosMode, Field::FirstPage, Field::Spare, Field::List,
                               Field::Y,       Field::Angle,     Field::X,     Field::Text};

// The preview's slot showing library entry `text` with the values a page
// shows for it (ShowEntry's preview values).
void ShowInSlot(CPreviewCtrl& preview, int slot, const std::string& text,
                const model::WatermarkValues& row) {
  preview.SetWatermarkText(text, slot);
  preview.SetWatermarkAngle(row.angle, slot);
  preview.SetWatermarkPosition(row.x, row.y, slot);
  preview.SetWatermarkFont(row.font, slot);
  preview.SetWatermarkShade(CShadeCombo::Grey(watermark::ShadeColourIndexForPercent(row.shade)),
                            slot);
  preview.SetWatermarkShadeLevel(row.shade, slot);
  preview.SetWatermarkFontSize(row.size, slot);
  preview.SetWatermarkOutline(row.outline, slot);
}

const Order& ExchangeOrder(int page) {
  if (page == 1) return kOrderPage1;
  if (page == 4) return kOrderPage4;
  return kOrderPage2;  // pages 2, 3 and 5
}

// What a numeric field accepts as typed: a '-' or digit first, digits after.
// The value saturates, so a long run of digits is simply out of range; a
// lone "-" reads as 0.
std::optional<long long> TypedNumber(const std::string& t) {
  const dlg::DecimalRun run = dlg::ReadDecimal(t);
  if (run.end != t.size()) return std::nullopt;
  return run.value;
}

}  // namespace

// The page's list control seen as the library's ordered names.
class CWatermarkPage::ListNames : public watermark::LibraryNames {
 public:
  // Borrows the list box without owning it, so an instance must not outlive the control. The
  // functions below make one for a single call.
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
      m_nSlot(page >= 1 && page <= model::kSlotCount ? page - 1 : 0),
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

void CWatermarkPage::TakeModel(const watermark::PageStart& start) {
  m_heldNames = start.names;
  m_entries = start.rows;
  m_bFirstPageOnly = start.firstPageOnly;
  if (m_pPreview) m_pPreview->SetWatermarkSelection(start.slot.m_nSelection, m_nSlot);
  m_bStarted = true;
}

void CWatermarkPage::StartFrom(const watermark::PageStart& start) {
  TakeModel(start);
  if (!m_pPreview) return;
  m_pPreview->m_bLoaded[m_nSlot] = 1;
  // "<None>" leaves the slot's values as they are, as choosing it does.
  if (start.slot.m_nSelection != 0)
    ShowInSlot(*m_pPreview, m_nSlot, start.slot.m_strText, start.slot.m_values);
}

CWatermarkFontDlg& CWatermarkPage::FontDlg() {
  if (!m_pFontDlg) m_pFontDlg = std::make_unique<CWatermarkFontDlg>();
  return *m_pFontDlg;
}

const watermark::LibraryNames& CWatermarkPage::Names() const {
  if (m_listNames) return *m_listNames;
  return m_heldNames;
}

watermark::LibraryNames& CWatermarkPage::EditedNames() {
  if (m_listNames) return *m_listNames;
  return m_heldNames;
}

const std::string& CWatermarkPage::IniPath() const {
  return m_pIniPath ? *m_pIniPath : m_strIniPath;
}

dlg::ListBox* CWatermarkPage::List() const {
  return GetListBox(kList);
}

model::WatermarkValues& CWatermarkPage::Row() {
  // Row 0 belongs to "<None>" and is never edited.
  if (m_nListIndex >= 1 && m_nListIndex < model::kLibraryPositions) return m_entries[m_nListIndex];
  m_spareRow = {};
  return m_spareRow;
}

void CWatermarkPage::EnableEntryControls(bool enable) {
  for (int id : kEntryControls) EnableDlgItem(id, enable);
}

void CWatermarkPage::EnablePositionControls(bool enable) {
  for (int id : kPositionControls) EnableDlgItem(id, enable);
}

// --- Data exchange ---------------------------------------------------------------

void CWatermarkPage::ExchangeInt(dlg::DataExchange& dx, int id, std::int16_t& member) {
  if (m_bQuietRead && dx.m_bSaveAndValidate &&
      !dlg::TextWholeNumberIn(dlg::FromCp949(GetDlgItemText(id)), INT16_MIN, INT16_MAX))
    return;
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
          dlg::DDV_MaxChars(dx, m_strText, model::kNameLimitBytes);
        break;
      case Field::Angle:
        ExchangeInt(dx, kAngle, m_shown.angle);
        break;
      case Field::X:
        ExchangeInt(dx, kXPos, m_shown.x);
        break;
      case Field::Y:
        ExchangeInt(dx, kYPos, m_shown.y);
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
  // The flag is up for this one exchange only, so reads made by the editing handlers still go
  // through the normal check.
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
  m_listNames = std::make_unique<ListNames>(*List());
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
  // The preview keeps the tab's choice, which loading and the library dialog may have set without
  // touching this list. The list is moved first because OnSelChangeList reads the index from it.
  m_nListIndex = m_pPreview->GetWatermarkSelection(m_nSlot);
  List()->SetCurSel(m_nListIndex);
  OnSelChangeList();
  UpdateData(true);
}

bool CWatermarkPage::DestroyWindow() {
  // The save reads the controls, so it runs before they are gone.
  if (Page() == 1)
    SaveLibrary();
  else
    SavePageSettings();
  m_listNames.reset();
  m_bStarted = false;  // a new run starts from the file again
  return Dialog::DestroyWindow();
}

// --- Library table ----------------------------------------------------------------

void CWatermarkPage::FillLibrary() {
  if (!IsCreated() && !m_bStarted) return;
  watermark::FillLibrary(IniPath(), EditedNames(), m_entries);
}

void CWatermarkPage::LoadPageSettings() {
  // A page the window started holds its model already, which the library
  // dialog may have changed since; a page created on its own reads the file.
  if (!m_bStarted) {
    settings::ProfileGroup group(IniPath());
    TakeModel(watermark::StartOfPage(IniPath(), Page(), 0));
  }
  List()->ResetContent();
  List()->AddStrings(m_heldNames.All());
  m_heldNames.Reset();  // the list holds them now
  List()->SetCurSel(0);
  OnSelChangeList();
}

// The tab's saved values are not laid over the rows again: CWatermarkListDlg::OnOK calls this
// right after writing the library from this page's own table. The selection is not set again
// either.
void CWatermarkPage::ReloadLibrary() {
  FillLibrary();
}

void CWatermarkPage::RemoveEntry(int position) {
  if (!IsCreated() && !m_bStarted) return;
  watermark::RemoveEntryRows(m_entries, Names().Count(), position);
}

void CWatermarkPage::SavePageSettings() {
  if (!IsCreated() && !m_bStarted) return;
  settings::ProfileGroup group(IniPath());
  QuietRead();  // nothing to read on a page never shown
  const int selection = m_pPreview ? m_pPreview->GetWatermarkSelection(m_nSlot) : -1;
  watermark::WriteTab(IniPath(), Page(), m_bFirstPageOnly, selection, Names(), m_entries);
}

void CWatermarkPage::SaveLibrary() {
  if (!IsCreated() && !m_bStarted) return;
  settings::ProfileGroup group(IniPath());
  QuietRead();
  const int selection = m_pPreview ? m_pPreview->GetWatermarkSelection(m_nSlot) : -1;
  watermark::WriteLibraryAndTab1(IniPath(), m_bFirstPageOnly, selection, Names(), m_entries);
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
    const watermark::EntryShown entry = watermark::ShowEntry(Row());
    m_shown.x = entry.row.x;
    m_shown.y = entry.row.y;
    FontDlg().m_nFontIndex = entry.fontIndex;
    FontDlg().m_nShadeIndex = entry.shadeIndex;
    FontDlg().m_bOutline = entry.row.outline;
    FontDlg().m_strFontSize = std::to_string(entry.row.size);
    m_nPosMode = entry.posMode;
    UpdateData(false);
    // The slider moves to the shown angle, which OnHScroll keeps in the row.
    dlg::Trackbar* slider = GetTrackbar(kAngleSlider);
    slider->SetPos(entry.row.angle);
    OnHScroll(dlg::kThumbPosition, slider->GetPos(), slider);
    if (m_shown.x == 0 && m_shown.y == 0)
      OnCentre();
    else
      OnRelative();
    ApplyEntryToPreview();
    return;
  }

  m_strText.clear();
  m_nListIndex = 0;
  m_shown.angle = 0;
  m_nPosMode = 0;
  m_shown.x = 0;
  m_shown.y = 0;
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
  ShowInSlot(*m_pPreview, m_nSlot, List()->GetText(m_nListIndex),
             watermark::ShowEntry(Row()).preview);
}

// --- Angle ---------------------------------------------------------------------------

void CWatermarkPage::OnHScroll(int code, int pos, QWidget* slider) {
  m_shown.angle = static_cast<std::int16_t>(GetTrackbar(kAngleSlider)->GetPos());
  UpdateData(false);
  Row().angle = m_shown.angle;
  if (m_pPreview) m_pPreview->SetWatermarkAngle(m_shown.angle, m_nSlot);
  Dialog::OnHScroll(code, pos, slider);
}

// Throws away what was typed by writing the members back. It therefore has to run before any
// UpdateData(true), while the members still hold the last accepted values.
void CWatermarkPage::ShowAgainSelected(int id) {
  UpdateData(false);
  SelectAllText(id);
}

void CWatermarkPage::OnUpdateAngle() {
  const std::string t = GetDlgItemText(kAngle);
  dlg::Trackbar* slider = GetTrackbar(kAngleSlider);
  if (t.empty()) {
    m_shown.angle = 0;
    ShowAgainSelected(kAngle);
    slider->SetPos(0);
    OnHScroll(dlg::kThumbPosition, 0, slider);
    return;
  }
  const std::optional<long long> v = TypedNumber(t);
  if (!v || *v < kAngleMin || *v > kAngleMax) return ShowAgainSelected(kAngle);
  if (t == "-") return;  // a sign waiting for its digits
  UpdateData(true);
  slider->SetPos(m_shown.angle);
  OnHScroll(dlg::kThumbPosition, slider->GetPos(), slider);
}

// --- Position --------------------------------------------------------------------------

void CWatermarkPage::OnUpdateXPos() {
  OnUpdatePosition(kXPos, m_shown.x);
}
void CWatermarkPage::OnUpdateYPos() {
  OnUpdatePosition(kYPos, m_shown.y);
}

void CWatermarkPage::OnUpdatePosition(int id, std::int16_t& member) {
  const std::string t = GetDlgItemText(id);
  if (t.empty()) {
    // The row and the preview keep the old value until a number is typed.
    member = 0;
    return ShowAgainSelected(id);
  }
  const std::optional<long long> v = TypedNumber(t);
  if (!v || *v < kPositionMin || *v > kPositionMax) return ShowAgainSelected(id);
  if (t == "-") return;
  UpdateData(true);
  if (m_pPreview) m_pPreview->SetWatermarkPosition(m_shown.x, m_shown.y, m_nSlot);
  Row().x = m_shown.x;
  Row().y = m_shown.y;
}

void CWatermarkPage::OnCentre() {
  // The members keep x and y: the disabled fields show them, OnRelative takes them up.
  EnablePositionControls(false);
  UpdateData(true);
  // Only the row and the preview go to 0. With 40 and -10 in the fields, OnRelative can bring
  // these back as long as the entry stays chosen.
  Row().x = 0;
  Row().y = 0;
  if (m_pPreview) m_pPreview->SetWatermarkPosition(0, 0, m_nSlot);
}

void CWatermarkPage::OnRelative() {
  EnablePositionControls(true);
  UpdateData(true);
  Row().x = m_shown.x;
  Row().y = m_shown.y;
  if (m_pPreview) m_pPreview->SetWatermarkPosition(m_shown.x, m_shown.y, m_nSlot);
}

// --- Font --------------------------------------------------------------------------------

void CWatermarkPage::OnFont() {
  if (FontDlg().DoModal() != dlg::IDOK) return;
  const std::string& sizeText = FontDlg().m_strFontSize;  // as typed: "90 " is 90
  const std::size_t first = std::min(sizeText.find_first_not_of(" \t\n\v\f\r"), sizeText.size());
  const auto size = static_cast<std::int16_t>(dlg::ReadDecimal(sizeText.substr(first)).value);
  const int shadeIndex = std::clamp(FontDlg().m_nShadeIndex, 0, model::kShadeColours - 1);
  if (m_pPreview) {
    m_pPreview->SetWatermarkFont(watermark::FontRowIndex(FontDlg().m_nFontIndex), m_nSlot);
    m_pPreview->SetWatermarkFontSize(size, m_nSlot);
    m_pPreview->SetWatermarkShade(
        CShadeCombo::Grey(watermark::ShadeColourIndexForIndex(shadeIndex)), m_nSlot);
    m_pPreview->SetWatermarkOutline(FontDlg().m_bOutline, m_nSlot);
    m_pPreview->SetWatermarkShadeLevel(static_cast<std::int16_t>(shadeIndex * 10), m_nSlot);
  }
  UpdateData(true);
  model::WatermarkValues& row = Row();
  row.font = static_cast<std::int16_t>(FontDlg().m_nFontIndex);
  row.size = size;
  row.shade = static_cast<std::int16_t>(shadeIndex * 10);
  row.outline = static_cast<std::int16_t>(FontDlg().m_bOutline);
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
  // Row 0 is excluded so that the none item is not renamed. Deleting and inserting at the same
  // index keeps the item on its table row, and the selection is then set again.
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
  m_pPreview->SetWatermarkShade(CShadeCombo::Grey(0), m_nSlot);
  m_pPreview->SetWatermarkShadeLevel(0, m_nSlot);
  m_pPreview->SetWatermarkFontSize(0, m_nSlot);
  m_pPreview->SetWatermarkOutline(0, m_nSlot);
}
