/*
 * Builds the fixed layouts of the wizard's dialogs and pages. Each Make function lists its
 * controls through Ctl and wraps them with Dlg; the watermark pages share one such function, fed
 * with a row of kPages. The public accessors build a template on the first request and then hand
 * out the same static object. FindTemplate goes from a resource id to such an accessor, and
 * FindControl from a template to one of its controls.
 */
#include "res/dialog_templates.h"

#include <array>
#include <string>
#include <utility>

#include "res/resource_ids.h"

namespace res {
namespace {

using dlg::ControlTemplate;
using dlg::DialogTemplate;
using dlg::Kind;
using Items = std::vector<const char*>;

namespace S = dlg::Style;
namespace D = dlg::DialogStyle;

// Short names keep the tables close to the layout of a resource script.
constexpr std::uint32_t kStop = S::TabStop;
constexpr std::uint32_t kOff = S::Disabled;
// As in a resource script, a control with this style opens a group that runs to the next control
// with it, so list order matters for radio buttons: kBorderNone has it, and kBorderBox and
// kBorderFrame follow without it, which makes one set of three.
constexpr std::uint32_t kGroup = S::Group;

constexpr std::uint32_t kPageStyle = D::Child;  // child, not visible
constexpr std::uint32_t kSubDialogStyle = D::Popup | D::Caption | D::SysMenu | D::ModalFrame;

// The ints x, y, cx and cy stand side by side, so a swapped pair still compiles. Items holds bare
// pointers, so the characters must live as long as the template: literals do, and FontSizes keeps
// its texts in a static. A control with a text limit but no items passes {} for them, as kText
// does.
ControlTemplate Ctl(int id, Kind kind, const char* text, int x, int y, int cx, int cy,
                    std::uint32_t style = S::None, Items items = {}, int textLimit = 0) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = style;
  c.textLimit = textLimit;
  c.items = std::move(items);
  return c;
}

DialogTemplate Dlg(int id, int cx, int cy, const char* caption, std::uint32_t style,
                   std::vector<ControlTemplate> controls, const char* face = "굴림",
                   int points = 9) {
  DialogTemplate t;
  t.id = id;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.fontFace = face;
  t.fontPointSize = points;
  t.style = style;
  t.controls = std::move(controls);
  return t;
}

// The tab spans x 7 to 323 and y 7 to 230. The preview (135 to 312, 32 to 170) lies within that,
// and the pages, 310 wide and at most 194 high, are smaller than its 316 by 223; check the others
// when changing one size. The help button starts hidden.
DialogTemplate MakeMain() {
  using namespace wizard;
  return Dlg(
      kMainDialog, 331, 263, "Dorrin Halvey 프린터 마법사 1.12",
      D::Visible | D::Caption | D::SysMenu | D::MinimizeBox | D::ModalFrame | D::AppWindow,
      {
          Ctl(kVertical, Kind::RadioButton, "수직방향", 158, 21, 43, 10, kGroup),
          Ctl(kHorizontal, Kind::RadioButton, "수평방향", 249, 21, 43, 10),
          Ctl(kPreview, Kind::Static, "", 135, 32, 177, 138, S::Sunken),
          Ctl(wizard::kTab, Kind::Tab, "Tab1", 7, 7, 316, 223, kStop),
          Ctl(kSet, Kind::PushButton, "설정", 118, 242, 57, 14, kStop),
          Ctl(kRelease, Kind::PushButton, "해제", 181, 242, 55, 14, kStop),
          Ctl(kExit, Kind::PushButton, "종료", 273, 242, 50, 14, kStop | S::Multiline | S::Notify),
          Ctl(kAbout, Kind::PushButton, "About", 7, 242, 41, 14, kStop),
          Ctl(kHelp, Kind::PushButton, "도움말[H]", 54, 242, 41, 14, kStop | S::Hidden),
      });
}

DialogTemplate MakeAbout() {
  // The program's name and version are spelled out here and again in the caption of MakeMain, so a
  // new version must change both. The icon and the texts have kNoId, so only the button can be
  // found by id.
  return Dlg(
      kAboutDialog, 235, 55, "Dorrin Halvey 프린터 마법사란?", kSubDialogStyle,
      {
          Ctl(kNoId, Kind::Icon, "128", 11, 17, 20, 20),
          Ctl(kNoId, Kind::Static, "Dorrin Halvey 프린터 마법사 1.12", 40, 10, 119, 8, S::NoPrefix),
          Ctl(kNoId, Kind::Static, "Copyright (C) Dorrin Halvey", 40, 25, 119, 8),
          Ctl(about::kOk, Kind::PushButton, "확인", 178, 7, 50, 14, S::Default | kGroup | kStop),
      },
      "MS Sans Serif", 8);
}

DialogTemplate MakeLayout() {
  using namespace layout;
  const Items paper = {"Default",    "A3",      "A4",      "A5",         "A6",      "B4",
                       "B5",         "B6",      "Letter",  "Ledger",     "Legal",   "Postcard",
                       "Univertial", "Envelop", "Monarch", "Commercial", "Excutive"};
  // Up-down of the binding size: integer text, right of its buddy, arrows.
  constexpr std::uint32_t spin = S::SetBuddyInt | S::AlignRight | S::ArrowKeys | S::NoThousands;
  // WM2 to WM4 count their ids up from kUseWatermark1, so the three ids after it must stay theirs;
  // WM5 has a constant of its own. The rows "1  " and "2 " of kPagesPerSheet end in blanks, so a
  // plain comparison with "1" or "2" does not match them.
  return Dlg(kLayoutPage, 310, 194, "", kPageStyle,
             {
                 Ctl(kNoId, Kind::GroupBox, "분할수", 6, 1, 49, 29),
                 Ctl(kSpareCount, Kind::ComboDropList, "", 247, 101, 16, 92, kOff | kStop,
                     {"1", "2", "4", "6", "8", "9", "16", "18", "32"}),
                 Ctl(kNoId, Kind::Static, "- up", 37, 14, 15, 8),
                 Ctl(kNoId, Kind::GroupBox, "용지선택", 58, 1, 55, 29),
                 Ctl(kPaper, Kind::ComboDropList, "", 62, 13, 48, 52, kStop, paper),
                 Ctl(kNoId, Kind::GroupBox, "경계지정", 6, 35, 49, 53),
                 Ctl(kBorderNone, Kind::RadioButton, "없음", 16, 47, 29, 10, kGroup),
                 Ctl(kBorderBox, Kind::RadioButton, "박스", 16, 60, 30, 10),
                 Ctl(kBorderFrame, Kind::RadioButton, "테두리", 16, 73, 37, 10),
                 Ctl(kNoId, Kind::GroupBox, "선모양", 58, 35, 54, 54),
                 Ctl(kLineSolid, Kind::RadioButton, "실선", 69, 51, 28, 10, kGroup),
                 Ctl(kLineDotted, Kind::RadioButton, "점선", 69, 69, 25, 10),
                 Ctl(kNoId, Kind::GroupBox, "", 6, 93, 108, 41),
                 Ctl(kBindingCheck, Kind::CheckBox, "제본", 14, 94, 29, 8, S::LeftText | kStop),
                 Ctl(kBindingSize, Kind::Edit, "", 64, 104, 27, 12,
                     S::AutoHScroll | S::Border | kOff | kStop),
                 Ctl(kBindingSpin, Kind::UpDown, "Spin1", 49, 101, 9, 14, spin | kOff),
                 Ctl(kNoId, Kind::Static, "mm", 92, 108, 14, 8),
                 Ctl(kLongEdge, Kind::RadioButton, "긴쪽 제본", 10, 121, 49, 10, kGroup | kOff),
                 Ctl(kShortEdge, Kind::RadioButton, "짧은쪽 제본", 61, 121, 49, 10, kOff),
                 Ctl(kNoId, Kind::GroupBox, "Watermark 새로만들기 및 삭제", 6, 140, 108, 47),
                 Ctl(kSpareCheck, Kind::CheckBox, "첫 쪽만", 260, 100, 8, 8, kOff | kStop),
                 Ctl(kSpareCombo, Kind::ComboDropDown, "", 265, 100, 16, 52, kOff | kStop),
                 Ctl(kNoId, Kind::GroupBox, "프린터 종류", 126, 155, 177, 32),
                 Ctl(kPrinter, Kind::ComboDropList, "", 134, 167, 154, 59, kStop, {"test"}),
                 Ctl(kNoId, Kind::Static, "WM사용:", 126, 141, 29, 8),
                 Ctl(kUseWatermark1, Kind::CheckBox, "WM1", 160, 140, 25, 10, kStop),
                 Ctl(kUseWatermark1 + 1, Kind::CheckBox, "WM2", 190, 140, 30, 10, kStop),
                 Ctl(kUseWatermark1 + 2, Kind::CheckBox, "WM3", 220, 140, 30, 10, kStop),
                 Ctl(kUseWatermark1 + 3, Kind::CheckBox, "WM4", 250, 140, 30, 10, kStop),
                 Ctl(kUseWatermark5, Kind::CheckBox, "WM5", 280, 140, 30, 10, kStop),
                 Ctl(kLibrary, Kind::PushButton, "새로만들기/삭제하기", 14, 159, 90, 20, kStop),
                 Ctl(kPagesPerSheet, Kind::ComboDropList, "", 12, 12, 21, 77, kStop,
                     {"1  ", "2 ", "4", "6", "8", "9", "16", "32"}),
             });
}

// What sets the five watermark pages apart; all else is shared.
struct WatermarkPageVariant {
  int resource;
  const char* showOwnText;  // radio 1063
  // Pages 2 to 4 are one unit taller than 1 and 5, and their two lower group boxes start one unit
  // lower; the edit fields inside those boxes stay put.
  int height;
  int positionGroupY;  // group "위치 지정", x = 4
  int displayGroupY;   // group "Watermark 표시", x = 127
  // Both radio buttons sit on one row, so showAllY and showOwnY are equal on every page. This
  // button is 40 wide: from 209 it ends at 249, short of the other at 256.
  int showAllX, showAllY;
  int showOwnY;  // x = 256
  bool spareCheckHidden;
  int textLimit;  // field 1033; 0 = none
};

// Row i describes page i + 1. The order matters, since pages are reached by position; the resource
// ids need not be consecutive, since FindTemplate compares them one by one.
constexpr std::array<WatermarkPageVariant, kWatermarkPageCount> kPages = {{
    {kWatermarkPage1, "WM1 보기", 193, 134, 152, 209, 141, 141, false, 20},
    {kWatermarkPage2, "WM2 보기", 194, 135, 153, 209, 142, 142, true, 0},
    {kWatermarkPage3, "WM3 보기", 194, 135, 153, 208, 142, 142, false, 0},
    {kWatermarkPage4, "WM4 보기", 194, 135, 153, 208, 142, 142, false, 0},
    {kWatermarkPage5, "WM5 보기", 193, 134, 152, 208, 142, 142, false, 0},
}};

// Pages count from 1. A number out of range, such as 0, falls back to page 1 rather than reach
// outside kPages; WatermarkPageTemplate does the same, so id and template still belong together.
const WatermarkPageVariant& Variant(int page) {
  return kPages[page >= 1 && page <= kWatermarkPageCount ? page - 1 : 0];
}

// kCentre opens one pair of radio buttons and kShowAll another; the "x:" label carries kGroup, so
// the first pair ends at kRelative. kSpareCheck is disabled too, but is not one of the ten named
// below.
DialogTemplate MakeWatermarkPage(const WatermarkPageVariant& v) {
  using namespace wmpage;
  // The ten entry controls start disabled; the page enables them while a
  // library entry is selected.
  constexpr std::uint32_t field = S::AutoHScroll | S::Border | kStop | kOff;
  constexpr std::uint32_t spin =
      S::SetBuddyInt | S::AlignRight | S::ArrowKeys | S::NoThousands | kOff;
  return Dlg(
      v.resource, 310, v.height, "", kPageStyle,
      {
          Ctl(kNoId, Kind::GroupBox, "Watermarks", 4, 2, 117, 77),
          Ctl(kList, Kind::ListBox, "", 11, 13, 102, 61,
              S::Notify | S::VScroll | S::Border | S::NoIntegralHeight | kStop),
          Ctl(kNoId, Kind::GroupBox, "각도 지정", 4, 86, 117, 41),
          Ctl(kAngleSlider, Kind::Slider, "", 8, 99, 90, 16,
              S::Horizontal | S::NoTicks | kStop | kOff),
          Ctl(kAngle, Kind::Edit, "", 100, 101, 16, 12, S::Right | field),
          Ctl(kNoId, Kind::Static, "-90", 10, 116, 10, 8, S::Center),
          Ctl(kNoId, Kind::Static, "0", 49, 116, 8, 8, S::Center),
          Ctl(kNoId, Kind::Static, "+90", 85, 116, 10, 8, S::Center),
          Ctl(kNoId, Kind::GroupBox, "위치 지정", 4, v.positionGroupY, 117, 54),
          Ctl(kCentre, Kind::RadioButton, "중심", 13, 146, 38, 10, kGroup | kOff),
          Ctl(kRelative, Kind::RadioButton, "중심을 기준으로 상대위치", 13, 158, 94, 10, kOff),
          Ctl(kNoId, Kind::Static, "x:", 15, 173, 8, 8, kGroup),
          Ctl(kXPos, Kind::Edit, "", 26, 171, 30, 12, field),
          Ctl(kXSpin, Kind::UpDown, "", 56, 170, 9, 12, spin),
          Ctl(kNoId, Kind::Static, "y:", 67, 173, 8, 8, kGroup),
          Ctl(kYPos, Kind::Edit, "", 78, 171, 30, 12, field),
          Ctl(kYSpin, Kind::UpDown, "", 105, 169, 9, 12, spin),
          Ctl(kNoId, Kind::GroupBox, "Watermark 표시", 127, v.displayGroupY, 176, 36),
          Ctl(kText, Kind::Edit, "", 136, 167, 89, 14, field, {}, v.textLimit),
          Ctl(kFont, Kind::PushButton, "폰트", 229, 167, 29, 14, kStop | kOff),
          Ctl(kSpareCheck, Kind::CheckBox, "첫 쪽만", 274, 101, 8, 10,
              kOff | (v.spareCheckHidden ? S::Hidden : S::None)),
          Ctl(kFirstPageOnly, Kind::CheckBox, "첫 쪽만", 263, 169, 33, 10, kStop),
          Ctl(kShowAll, Kind::RadioButton, "모두 보기", v.showAllX, v.showAllY, 40, 10, kGroup),
          Ctl(kShowOwn, Kind::RadioButton, v.showOwnText, 256, v.showOwnY, 47, 10),
      });
}

// The printer's resident fonts; the item index is the font index 0..65.
const Items& FontNames() {
  static const Items names = {
      "명조",     "태명조",   "견명조",   "고딕",     "태고딕",   "견고딕",   "궁서체",
      "태디나루", "디나루",   "그래픽",   "해서",     "예서",     "신명조",   "EPG",
      "EPS",      "ESM",      "EDR",      "EGS",      "EHL",      "EHS",      "EJS",
      "Caslon",   "Helve",    "OCR",      "Graphic",  "ESMJP",    "EGMJP",    "EJGTP",
      "EGGTP",    "ERGTP",    "EGSP",     "EGRP",     "NewCentP", "NewCenBP", "NewCenIP",
      "NewCeIBP", "PalatinP", "PalatiBP", "PalatiIP", "PalatIBP", "ZapfchaP", "BookmanP",
      "BookmnBP", "BookmnIP", "BookmIBP", "HelveP",   "HelveBP",  "HelveIP",  "HelveIBP",
      "TimesP",   "TimesBP",  "TimesIP",  "TimesIBP", "HelveNP",  "HelveNBP", "HelveNIP",
      "HelvNIBP", "CourierP", "CourieBP", "CourieIP", "CouriIBP", "AdvantgP", "AdvantBP",
      "AdvantIP", "AdvanIBP", "SymbolP",
  };
  return names;
}

// Multiples of 5 from 5 to 600, less 195 and 215; ninety carries a blank.
const Items& FontSizes() {
  // Owns the characters that the items point to; it is static because the template keeps only the
  // pointers.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (int n = 5; n <= 600; n += 5) {
      // The gaps shift the rows after them: counted from 0, 190 is row 37 and 200 is row 38, 210
      // is row 40 and 220 is row 41, so a size cannot be worked out from its row by multiplying.
      if (n == 195 || n == 215) continue;
      v.push_back(n == 90 ? "90 " : std::to_string(n));
    }
    return v;
  }();
  // Pointers are taken only once texts is complete: a growing vector moves its strings, and a
  // short string may hold its characters inside itself, so earlier pointers would dangle.
  static const Items items = [] {
    Items v;
    for (const std::string& s : texts) v.push_back(s.c_str());
    return v;
  }();
  return items;
}

// The size combo is a ComboDropDown, so a size can be typed as well as chosen; face and shade are
// ComboDropList and allow only a choice. The font lists are copied into their controls, so the
// shared ones stay unchanged.
DialogTemplate MakeWatermarkFont() {
  using namespace wmfont;
  constexpr std::uint32_t combo = S::VScroll | kStop;
  constexpr std::uint32_t label = S::VCenter;  // left-aligned
  return Dlg(kWatermarkFontDialog, 191, 99, "Watermark Font", kSubDialogStyle,
             {
                 Ctl(kOk, Kind::PushButton, "설정", 134, 7, 50, 14, S::Default | kStop),
                 Ctl(kCancel, Kind::PushButton, "취소", 134, 27, 50, 14, kStop),
                 Ctl(kFace, Kind::ComboDropList, "", 40, 7, 76, 58, combo, FontNames()),
                 Ctl(kNoId, Kind::Static, "폰트종류:", 7, 8, 29, 12, label),
                 Ctl(kSize, Kind::ComboDropDown, "", 40, 33, 76, 57, combo, FontSizes()),
                 Ctl(kNoId, Kind::Static, "폰트크기:", 7, 34, 30, 12, label),
                 // Items come at run time from the shade combo itself.
                 Ctl(kShade, Kind::ComboDropList, "", 40, 58, 76, 59, combo | S::OwnerDraw),
                 Ctl(kNoId, Kind::Static, "음영비율:", 7, 58, 32, 12, label),
                 Ctl(kNoId, Kind::Static, "폰트외곽선:", 7, 80, 42, 12, label),
                 Ctl(kOutline, Kind::CheckBox, "", 51, 77, 16, 15, kStop),
             });
}

DialogTemplate MakeWatermarkLibrary() {
  using namespace wmlib;
  // The name's 20-byte limit is set by the dialog's data exchange, not here.
  return Dlg(
      kWatermarkLibraryDialog, 190, 145, "Watermark 새로만들기 및 삭제하기", kSubDialogStyle,
      {
          Ctl(kNoId, Kind::GroupBox, "Watermarks", 7, 13, 117, 77),
          Ctl(kList, Kind::ListBox, "", 14, 24, 102, 61,
              S::Notify | S::VScroll | S::Border | S::NoIntegralHeight | kStop),
          Ctl(kName, Kind::Edit, "", 14, 107, 103, 14, S::Border | S::AutoHScroll | kOff | kStop),
          Ctl(kNoId, Kind::GroupBox, "Watermark 표시", 7, 96, 117, 30),
          Ctl(kNew, Kind::PushButton, "새로 만들기", 133, 17, 50, 14, S::Default | kStop),
          Ctl(kDelete, Kind::PushButton, "삭제 하기", 133, 39, 50, 14, kStop),
          Ctl(kExit, Kind::PushButton, "종료", 133, 111, 50, 14, kStop),
      });
}

// Asked when the print server wants to know who the user is.
DialogTemplate MakeCredentials() {
  using namespace credentials;
  constexpr std::uint32_t label = S::VCenter;
  constexpr std::uint32_t field = S::Border | S::AutoHScroll | kStop;
  // S::NoPrefix on the server line keeps an ampersand in the text from being read as a shortcut
  // mark. Only the password field adds S::Password; the user name stays readable.
  return Dlg(
      kCredentialsDialog, 200, 70, "사용자 인증", kSubDialogStyle,
      {
          Ctl(kPrompt, Kind::Static, "인쇄 서버가 사용자 이름과 암호를 요구합니다.", 7, 7, 186, 8),
          // "서버: HOST", set when the dialog opens.
          Ctl(kServer, Kind::Static, "", 7, 17, 186, 8, S::NoPrefix),
          Ctl(kNoId, Kind::Static, "사용자 이름:", 7, 32, 45, 12, label),
          Ctl(kUser, Kind::Edit, "", 55, 31, 80, 14, field),
          Ctl(kNoId, Kind::Static, "암호:", 7, 50, 45, 12, label),
          Ctl(kPassword, Kind::Edit, "", 55, 49, 80, 14, field | S::Password),
          Ctl(kOk, Kind::PushButton, "확인", 143, 31, 50, 14, S::Default | kStop),
          Ctl(kCancel, Kind::PushButton, "취소", 143, 49, 50, 14, kStop),
      });
}

}  // namespace

// The static is built on the first call, once even if threads race for it, and lives until the
// program ends, so callers may keep the reference. The other accessors work the same way.
const DialogTemplate& MainDialogTemplate() {
  static const DialogTemplate t = MakeMain();
  return t;
}

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate t = MakeAbout();
  return t;
}

const DialogTemplate& LayoutPageTemplate() {
  static const DialogTemplate t = MakeLayout();
  return t;
}

const DialogTemplate& WatermarkPageTemplate(int page) {
  static const std::array<DialogTemplate, kWatermarkPageCount> pages = [] {
    std::array<DialogTemplate, kWatermarkPageCount> a;
    for (int i = 0; i < kWatermarkPageCount; ++i) a[i] = MakeWatermarkPage(kPages[i]);
    return a;
  }();
  return pages[page >= 1 && page <= kWatermarkPageCount ? page - 1 : 0];
}

int WatermarkPageResource(int page) {
  return Variant(page).resource;
}

const DialogTemplate& WatermarkFontTemplate() {
  static const DialogTemplate t = MakeWatermarkFont();
  return t;
}

const DialogTemplate& WatermarkLibraryTemplate() {
  static const DialogTemplate t = MakeWatermarkLibrary();
  return t;
}

const DialogTemplate& CredentialsTemplate() {
  static const DialogTemplate t = MakeCredentials();
  return t;
}

// Returns a pointer to a static template, which the caller must not delete, or null for an id that
// matches none.
const DialogTemplate* FindTemplate(int resourceId) {
  switch (resourceId) {
    case kCredentialsDialog:
      return &CredentialsTemplate();
    case kAboutDialog:
      return &AboutTemplate();
    case kMainDialog:
      return &MainDialogTemplate();
    case kLayoutPage:
      return &LayoutPageTemplate();
    case kWatermarkFontDialog:
      return &WatermarkFontTemplate();
    case kWatermarkLibraryDialog:
      return &WatermarkLibraryTemplate();
    default:
      // For kWatermarkPage3 the match is kPages[2], so the loop stops at page 3. A page id must
      // differ from the cases above, which are tried first.
      for (int page = 1; page <= kWatermarkPageCount; ++page) {
        if (kPages[page - 1].resource == resourceId) return &WatermarkPageTemplate(page);
      }
      return nullptr;
  }
}

const ControlTemplate* FindControl(const DialogTemplate& t, int id) {
  // Labels and group boxes share kNoId, so a search for it would return whichever of them comes
  // first.
  if (id == kNoId) return nullptr;
  for (const ControlTemplate& c : t.controls) {
    // The first match wins, so an id used twice in a template hides the later control. The pointer
    // leads into t.controls and holds only while t lives unchanged; for the accessors' templates
    // that is until the program ends.
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace res
