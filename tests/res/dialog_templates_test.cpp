// The templates of varnel checked against their source tables: identity and
// window styles, a spot check of controls, the radio groups, the states that
// controls start in, the item lists and the five watermark pages' differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "res/strings.h"

namespace {

using dlg::ControlTemplate;
using dlg::DialogTemplate;
using dlg::Kind;
namespace S = dlg::Style;
namespace D = dlg::DialogStyle;

constexpr int kAllTemplates[] = {100, 102, 130, 132, 134, 138, 140, 141, 144, 145, 150};

// A failed lookup is recorded as a test failure, but the caller still gets a valid reference, to
// the main dialog, and runs on. ASSERT_NE can't be used here because it needs a function returning
// void.
const DialogTemplate& T(int id) {
  const DialogTemplate* t = res::FindTemplate(id);
  EXPECT_NE(t, nullptr) << id;
  return t ? *t : res::MainDialogTemplate();
}

// Works like T, with an empty control as the fallback. It is static because the reference must
// outlive the call. When the template itself is missing, the search runs in the main dialog:
// C(130, 1025) would then find the main dialog's own 1025, and the failure from T is the one that
// tells what went wrong.
const ControlTemplate& C(int templateId, int controlId) {
  const ControlTemplate* c = res::FindControl(T(templateId), controlId);
  EXPECT_NE(c, nullptr) << templateId << "/" << controlId;
  static const ControlTemplate none;
  return c ? *c : none;
}

// Copies the items into std::string so that lists compare by their characters and not by pointer.
// No item may be null.
std::vector<std::string> Strings(const std::vector<const char*>& items) {
  return {items.begin(), items.end()};
}

TEST(DialogTemplates, IdsAreUniqueAndControlsLieInsideTheirDialog) {
  for (int id : kAllTemplates) {
    const DialogTemplate& t = T(id);
    EXPECT_EQ(t.id, id);
    std::set<int> seen;
    for (const ControlTemplate& c : t.controls) {
      // Several controls of one dialog may carry kNoId, so they are left out of the duplicate
      // check.
      if (c.id != res::kNoId) {
        EXPECT_TRUE(seen.insert(c.id).second) << id << ": " << c.id;
      }
      // This comes before the combo exception, so combos need a positive size too.
      EXPECT_TRUE(c.cx > 0 && c.cy > 0) << id << ": " << c.text;
      // A combo's height is its dropped-down height and may pass the edge.
      if (c.kind == Kind::ComboDropDown || c.kind == Kind::ComboDropList) continue;
      // Touching the right or bottom edge is allowed. The main dialog's tab control ends at 7 +
      // 316 = 323 of 331 across and 7 + 223 = 230 of 263 down. Combo 1042 of template 134 shows
      // why combos are skipped: 58 + 59 = 117 passes the dialog's height of 99.
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= t.cx && c.y + c.cy <= t.cy)
          << id << ": control " << c.id << " \"" << c.text << "\"";
    }
  }
  EXPECT_EQ(res::FindTemplate(131), nullptr);
  // The About dialog has controls without an id, and searching for kNoId must not return the first
  // of them.
  EXPECT_EQ(res::FindControl(res::AboutTemplate(), res::kNoId), nullptr);
}

TEST(DialogTemplates, DialogsHaveTheirSizeCaptionFontAndStyle) {
  // The style shared by the About dialog and the two watermark dialogs 134 and 138. The pages use
  // Child alone instead.
  const std::uint32_t sub = D::Popup | D::Caption | D::SysMenu | D::ModalFrame;
  struct Case {
    const DialogTemplate& t;
    int id, cx, cy;
    // These are std::string so that EXPECT_EQ compares the text; two plain char pointers would be
    // compared by address.
    std::string caption, face;
    int points;
    std::uint32_t style;
  };
  const Case cases[] = {
      {res::MainDialogTemplate(), 102, 331, 263, "Dorrin Halvey 프린터 마법사 1.12", "굴림", 9,
       D::Visible | D::Caption | D::SysMenu | D::MinimizeBox | D::ModalFrame | D::AppWindow},
      {res::AboutTemplate(), 100, 235, 55, "Dorrin Halvey 프린터 마법사란?", "MS Sans Serif", 8,
       sub},
      {res::LayoutPageTemplate(), 130, 310, 194, "", "굴림", 9, D::Child},
      {res::WatermarkFontTemplate(), 134, 191, 99, "Watermark Font", "굴림", 9, sub},
      {res::WatermarkLibraryTemplate(), 138, 190, 145, "Watermark 새로만들기 및 삭제하기", "굴림",
       9, sub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.t.id, c.id);
    EXPECT_EQ(c.t.cx, c.cx);
    EXPECT_EQ(c.t.cy, c.cy);
    EXPECT_EQ(c.t.caption, c.caption);
    EXPECT_EQ(c.t.fontFace, c.face);
    EXPECT_EQ(c.t.fontPointSize, c.points);
    EXPECT_EQ(c.t.style, c.style);
  }
  // The height is not checked here because it differs between pages, 193 or 194; the page
  // comparison further down covers it.
  for (int page = 1; page <= res::kWatermarkPageCount; ++page) {
    const DialogTemplate& t = res::WatermarkPageTemplate(page);
    EXPECT_EQ(t.style, D::Child);
    EXPECT_EQ(t.cx, 310);
    EXPECT_STREQ(t.fontFace, "굴림");
  }
  EXPECT_STREQ(res::MainDialogTemplate().caption, res::kWindowTitle);
}

TEST(DialogTemplates, SpotChecksAgainstTheTables) {
  struct Case {
    int dialog, id;
    Kind kind;
    std::string text;
    int x, y, cx, cy;
    std::uint32_t style;
  };
  // A control id is unique only within its dialog, so each row names both. For instance 1025 is a
  // button in 102 and a combo in 130, and 1 has a different caption in 100 and 138.
  const Case cases[] = {
      {102, 1006, Kind::Static, "", 135, 32, 177, 138, S::Sunken},
      {102, 1000, Kind::Tab, "Tab1", 7, 7, 316, 223, S::TabStop},
      {102, 1025, Kind::PushButton, "종료", 273, 242, 50, 14,
       S::TabStop | S::Multiline | S::Notify},
      {102, 57670, Kind::PushButton, "도움말[H]", 54, 242, 41, 14, S::TabStop | S::Hidden},
      {100, 1, Kind::PushButton, "확인", 178, 7, 50, 14, S::Default | S::Group | S::TabStop},
      {130, 1046, Kind::CheckBox, "제본", 14, 94, 29, 8, S::LeftText | S::TabStop},
      {130, 1045, Kind::UpDown, "Spin1", 49, 101, 9, 14,
       S::ArrowKeys | S::AlignRight | S::SetBuddyInt | S::NoThousands | S::Disabled},
      {130, 1030, Kind::RadioButton, "짧은쪽 제본", 61, 121, 49, 10, S::Disabled},
      {130, 1024, Kind::ComboDropDown, "", 265, 100, 16, 52, S::Disabled | S::TabStop},
      {130, 1025, Kind::ComboDropList, "", 12, 12, 21, 77, S::TabStop},
      {132, 1039, Kind::ListBox, "", 11, 13, 102, 61,
       S::Notify | S::VScroll | S::Border | S::NoIntegralHeight | S::TabStop},
      {132, 1034, Kind::Slider, "", 8, 99, 90, 16,
       S::Horizontal | S::NoTicks | S::TabStop | S::Disabled},
      {132, 1035, Kind::Edit, "", 100, 101, 16, 12,
       S::Right | S::AutoHScroll | S::Border | S::TabStop | S::Disabled},
      {132, 1029, Kind::UpDown, "", 105, 169, 9, 12,
       S::SetBuddyInt | S::AlignRight | S::ArrowKeys | S::NoThousands | S::Disabled},
      {141, 1032, Kind::RadioButton, "중심을 기준으로 상대위치", 13, 158, 94, 10, S::Disabled},
      {134, 1042, Kind::ComboDropList, "", 40, 58, 76, 59, S::OwnerDraw | S::VScroll | S::TabStop},
      {134, 1048, Kind::CheckBox, "", 51, 77, 16, 15, S::TabStop},
      {138, 1055, Kind::PushButton, "새로 만들기", 133, 17, 50, 14, S::Default | S::TabStop},
      {138, 1033, Kind::Edit, "", 14, 107, 103, 14,
       S::Border | S::AutoHScroll | S::Disabled | S::TabStop},
      {138, 1, Kind::PushButton, "종료", 133, 111, 50, 14, S::TabStop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
    const ControlTemplate& k = C(c.dialog, c.id);
    EXPECT_EQ(k.kind, c.kind);
    EXPECT_EQ(k.text, c.text);
    EXPECT_EQ(k.x, c.x);
    EXPECT_EQ(k.y, c.y);
    EXPECT_EQ(k.cx, c.cx);
    EXPECT_EQ(k.cy, c.cy);
    // The whole style word is compared, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(k.style, c.style);
  }

  // Statics without id, found by text.
  const auto& about = res::AboutTemplate().controls;
  // Stops here on a wrong count, because the checks below index into the list.
  ASSERT_EQ(about.size(), 4u);
  EXPECT_EQ(about[0].kind, Kind::Icon);
  // An icon control carries its resource number as text.
  EXPECT_STREQ(about[0].text, "128");
  EXPECT_EQ(std::make_tuple(about[0].x, about[0].y, about[0].cx, about[0].cy),
            std::make_tuple(11, 17, 20, 20));
  EXPECT_EQ(about[1].style, S::NoPrefix);
  EXPECT_STREQ(about[1].text, "Dorrin Halvey 프린터 마법사 1.12");
  EXPECT_EQ(std::make_tuple(about[2].x, about[2].y, about[2].cx, about[2].cy),
            std::make_tuple(40, 25, 119, 8));

  // Stacking comes from order: the radios and the preview precede the tab control.
  const auto& main = res::MainDialogTemplate().controls;
  std::vector<int> order;
  for (const ControlTemplate& c : main) order.push_back(c.id);
  // The complete sequence is compared, so adding, removing or moving a control in the main dialog
  // fails here.
  EXPECT_EQ(order, (std::vector<int>{1008, 1009, 1006, 1000, 1022, 1024, 1025, 1023, 57670}));
}

// Radio groups by the template rule: from a Group-marked control to the next.
std::vector<std::vector<int>> RadioGroups(const DialogTemplate& t) {
  // A Group mark on a control of any kind closes the current group, and the next radio button
  // opens a new one, so a mark with no radio after it leaves no empty group. Other controls
  // between two radios don't separate them. In the main dialog 1008 finds no open group and starts
  // one, then 1009 joins it, giving {{1008, 1009}}.
  std::vector<std::vector<int>> groups;
  bool open = false;
  for (const ControlTemplate& c : t.controls) {
    if (c.style & S::Group) open = false;
    if (c.kind != Kind::RadioButton) continue;
    if (!open) groups.emplace_back();
    open = true;
    groups.back().push_back(c.id);
  }
  return groups;
}

TEST(DialogTemplates, RadioGroupsStartWhereTheTablesSay) {
  using G = std::vector<std::vector<int>>;
  EXPECT_EQ(RadioGroups(res::MainDialogTemplate()), (G{{1008, 1009}}));
  // Groups and their members are listed in template order, and that order is compared as well.
  EXPECT_EQ(RadioGroups(res::LayoutPageTemplate()),
            (G{{1016, 1019, 1020}, {1017, 1018}, {1029, 1030}}));
  for (int page = 1; page <= res::kWatermarkPageCount; ++page) {
    EXPECT_EQ(RadioGroups(res::WatermarkPageTemplate(page)), (G{{1031, 1032}, {1056, 1063}}))
        << page;
  }
}

TEST(DialogTemplates, ControlsStartDisabledOrHiddenAsDescribed) {
  // Collects into a set, so the order of controls doesn't matter here. A disabled control without
  // an id would add kNoId to the set and show up as a difference.
  auto disabled = [](const DialogTemplate& t) {
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls)
      if (c.style & S::Disabled) ids.insert(c.id);
    return ids;
  };
  auto hidden = [](const DialogTemplate& t) {
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls)
      if (c.style & S::Hidden) ids.insert(c.id);
    return ids;
  };
  using Ids = std::set<int>;
  EXPECT_EQ(disabled(res::MainDialogTemplate()), Ids{});
  EXPECT_EQ(hidden(res::MainDialogTemplate()), Ids{57670});
  EXPECT_EQ(disabled(res::LayoutPageTemplate()), (Ids{1015, 1024, 1026, 1044, 1045, 1029, 1030}));
  EXPECT_EQ(disabled(res::WatermarkLibraryTemplate()), Ids{1033});
  EXPECT_EQ(disabled(res::WatermarkFontTemplate()), Ids{});
  // The controls that start disabled on each of the five pages, apart from 1051, which the loop
  // adds.
  const Ids entryControls = {1034, 1035, 1031, 1032, 1028, 1030, 1027, 1029, 1033, 1036};
  for (int page = 1; page <= res::kWatermarkPageCount; ++page) {
    Ids expected = entryControls;
    expected.insert(1051);
    EXPECT_EQ(disabled(res::WatermarkPageTemplate(page)), expected) << page;
  }
  // The main dialog is absent because it hides 57670. The watermark pages are absent because 1051
  // is hidden on page 2; the page comparison below checks that through the style.
  for (int id : {100, 130, 134, 138}) EXPECT_EQ(hidden(T(id)), Ids{}) << id;
}

TEST(DialogTemplates, ComboAndListItems) {
  using V = std::vector<std::string>;
  // The trailing spaces in the first two items belong to the expected text.
  EXPECT_EQ(Strings(C(130, 1025).items), (V{"1  ", "2 ", "4", "6", "8", "9", "16", "32"}));
  EXPECT_EQ(Strings(C(130, 1015).items), (V{"1", "2", "4", "6", "8", "9", "16", "18", "32"}));
  EXPECT_EQ(Strings(C(130, 1021).items), V{"test"});
  EXPECT_TRUE(C(130, 1024).items.empty());
  // Every item in order: the index is what the file stores and the printer gets.
  EXPECT_EQ(Strings(C(130, 1023).items),
            (V{"Default", "A3", "A4", "A5", "A6", "B4", "B5", "B6", "Letter", "Ledger", "Legal",
               "Postcard", "Univertial", "Envelop", "Monarch", "Commercial", "Excutive"}));
  // Compared by position as well as spelling: an item inserted in the middle would shift the index
  // of each one after it.
  EXPECT_EQ(Strings(C(134, 1040).items),
            (V{"명조",     "태명조",   "견명조",   "고딕",     "태고딕",   "견고딕",   "궁서체",
               "태디나루", "디나루",   "그래픽",   "해서",     "예서",     "신명조",   "EPG",
               "EPS",      "ESM",      "EDR",      "EGS",      "EHL",      "EHS",      "EJS",
               "Caslon",   "Helve",    "OCR",      "Graphic",  "ESMJP",    "EGMJP",    "EJGTP",
               "EGGTP",    "ERGTP",    "EGSP",     "EGRP",     "NewCentP", "NewCenBP", "NewCenIP",
               "NewCeIBP", "PalatinP", "PalatiBP", "PalatiIP", "PalatIBP", "ZapfchaP", "BookmanP",
               "BookmnBP", "BookmnIP", "BookmIBP", "HelveP",   "HelveBP",  "HelveIP",  "HelveIBP",
               "TimesP",   "TimesBP",  "TimesIP",  "TimesIBP", "HelveNP",  "HelveNBP", "HelveNIP",
               "HelvNIBP", "CourierP", "CourieBP", "CourieIP", "CouriIBP", "AdvantgP", "AdvantBP",
               "AdvantIP", "AdvanIBP", "SymbolP"}));

  const V sizes = Strings(C(134, 1041).items);
  // The multiples of 5 from 5 to 600 number 120. Without 195 and 215 that leaves 118, so the
  // count, the ascending order and the absent values checked below together fix the whole list.
  ASSERT_EQ(sizes.size(), 118u);
  EXPECT_EQ(sizes.front(), "5");
  EXPECT_EQ(sizes.back(), "600");
  // Index 17 holds 5 * (17 + 1) = 90, and this item is spelled with a trailing space.
  EXPECT_EQ(sizes[17], "90 ");
  int previous = 0;
  for (const std::string& s : sizes) {
    const int n = std::stoi(s);
    // std::stoi stops at the trailing space, so "90 " still gives 90. Turning the number back into
    // text catches a stray space or leading zero in the other items.
    EXPECT_EQ(s, n == 90 ? "90 " : std::to_string(n));
    // Strictly greater also rules out duplicates. As previous starts at 0, the first size must be
    // positive.
    EXPECT_TRUE(n % 5 == 0 && n > previous) << s;
    previous = n;
  }
  // "90" is listed because only the spelling with the space may occur.
  for (const char* absent : {"195", "215", "90"})
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), absent), 0) << absent;

  // The shade combo fills itself at run time; the lists start empty.
  EXPECT_TRUE(C(134, 1042).items.empty());
  EXPECT_TRUE(C(132, 1039).items.empty());
  EXPECT_TRUE(C(138, 1039).items.empty());
}

// The five pages are page 1 with the differences below, and nothing else.
TEST(DialogTemplates, WatermarkPagesDifferOnlyWhereDescribed) {
  // What may differ from page 1. showOwn is the text of 1063 and showOwnY its position; showAllX
  // and showAllY place 1056; spareHidden concerns 1051 and textLimit 1033. The other two positions
  // belong to controls recognised by their text.
  struct Page {
    int resource;
    std::string showOwn;
    int height, positionY, displayY, showAllX, showAllY, showOwnY;
    bool spareHidden;
    int textLimit;
  };
  const Page pages[] = {
      {132, "WM1 보기", 193, 134, 152, 209, 141, 141, false, 20},
      {140, "WM2 보기", 194, 135, 153, 209, 142, 142, true, 0},
      {141, "WM3 보기", 194, 135, 153, 208, 142, 142, false, 0},
      {144, "WM4 보기", 194, 135, 153, 208, 142, 142, false, 0},
      {145, "WM5 보기", 193, 134, 152, 208, 142, 142, false, 0},
  };
  const DialogTemplate& first = res::WatermarkPageTemplate(1);
  // Page numbers start at 1 and the rows of the table at 0. A further page needs both a row and a
  // higher limit here.
  for (int k = 1; k <= 5; ++k) {
    const Page& p = pages[k - 1];
    SCOPED_TRACE(k);
    const DialogTemplate& t = res::WatermarkPageTemplate(k);
    EXPECT_EQ(res::WatermarkPageResource(k), p.resource);
    // Compares addresses: looking up by page number and by resource id must lead to the same
    // object.
    EXPECT_EQ(&t, res::FindTemplate(p.resource));
    EXPECT_EQ(t.id, p.resource);
    EXPECT_EQ(t.cy, p.height);
    // Controls are paired by index below, so the counts have to match before the loop reads them.
    ASSERT_EQ(t.controls.size(), first.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
      // A copy, so the adjustments below leave page 1's template as it is. Page 1 passes through
      // them too, which ties its own values to the first row of the table.
      ControlTemplate want = first.controls[i];
      const ControlTemplate& got = t.controls[i];
      // This stays page 1's text on every page, so the tests on it below work whichever page is
      // being compared.
      const std::string text = want.text;
      if (text == "위치 지정") want.y = p.positionY;
      if (text == "Watermark 표시") want.y = p.displayY;
      // Sets x and y together; x moves as well, from 209 on the first two pages to 208 on the
      // others.
      if (want.id == 1056) std::tie(want.x, want.y) = std::tie(p.showAllX, p.showAllY);
      if (want.id == 1063) want.y = p.showOwnY;
      // Replaces the style entirely: Disabled on each page, with Hidden added on page 2.
      if (want.id == 1051) want.style = S::Disabled | (p.spareHidden ? S::Hidden : S::None);
      if (want.id == 1033) want.textLimit = p.textLimit;
      SCOPED_TRACE(text + " " + std::to_string(want.id));
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ(got.kind, want.kind);
      // 1063 is the one control whose text changes, for example from "WM1 보기" to "WM3 보기".
      EXPECT_EQ(std::string(got.text), want.id == 1063 ? p.showOwn : text);
      EXPECT_EQ(std::make_tuple(got.x, got.y, got.cx, got.cy),
                std::make_tuple(want.x, want.y, want.cx, want.cy));
      EXPECT_EQ(got.style, want.style);
      EXPECT_EQ(got.textLimit, want.textLimit);
      EXPECT_EQ(Strings(got.items), Strings(want.items));
    }
  }
  // An out-of-range page number falls back to page 1.
  EXPECT_EQ(&res::WatermarkPageTemplate(0), &first);
  // With 0 above, this covers the numbers on either side of the valid range 1 to 5.
  EXPECT_EQ(&res::WatermarkPageTemplate(6), &first);
}

TEST(StringTable, AboutEntryAndUnknownIds) {
  EXPECT_STREQ(res::String(res::kAboutMenuString), "&About Varnel...");
  // 102 is a dialog's id and not a string's. An unknown id has to give an empty string;
  // EXPECT_STREQ would fail on a null pointer.
  EXPECT_STREQ(res::String(102), "");
  EXPECT_STREQ(res::kWindowTitle, "Dorrin Halvey 프린터 마법사 1.12");
}

}  // namespace
