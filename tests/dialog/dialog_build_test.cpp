// Templates become widgets: placement in pixels, names, states, stacking,
// radio groups, the tab row, fonts.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "dialog/combo_box.h"
#include "dialog/control_factory.h"
#include "dialog/dialog.h"
#include "dialog/dialog_units.h"
#include "dialog/face_substitutions.h"
#include "dialog/tab_control.h"
#include "dialog/up_down.h"

namespace {
using dlg::Kind;
namespace S = dlg::Style;
namespace D = dlg::DialogStyle;

// A main dialog in the shape of the program's: radios and a sunken static
// lying over a tab control that comes after them in the template.
const dlg::DialogTemplate kMain = {.id = 900,
                                   .cx = 331,
                                   .cy = 263,
                                   .caption = "Main",
                                   .fontFace = "굴림",
                                   .fontPointSize = 9,
                                   .style = D::Caption | D::SysMenu | D::MinimizeBox | D::AppWindow,
                                   .controls = {
                                       {.id = 1008,
                                        .kind = Kind::RadioButton,
                                        .text = "수직방향",
                                        .x = 158,
                                        .y = 21,
                                        .cx = 43,
                                        .cy = 10,
                                        .style = S::Group | S::TabStop},
                                       {.id = 1009,
                                        .kind = Kind::RadioButton,
                                        .text = "수평방향",
                                        .x = 249,
                                        .y = 21,
                                        .cx = 43,
                                        .cy = 10},
                                       {.id = 1006,
                                        .kind = Kind::Static,
                                        .x = 135,
                                        .y = 32,
                                        .cx = 177,
                                        .cy = 138,
                                        .style = S::Sunken},
                                       {.id = 1000,
                                        .kind = Kind::Tab,
                                        .text = "Tab1",
                                        .x = 7,
                                        .y = 7,
                                        .cx = 316,
                                        .cy = 223,
                                        .style = S::Group | S::TabStop},
                                       {.id = 1022,
                                        .kind = Kind::PushButton,
                                        .text = "설정",
                                        .x = 118,
                                        .y = 242,
                                        .cx = 57,
                                        .cy = 14,
                                        .style = S::TabStop},
                                       {.id = 57670,
                                        .kind = Kind::PushButton,
                                        .text = "도움말[H]",
                                        .x = 54,
                                        .y = 242,
                                        .cx = 41,
                                        .cy = 14,
                                        .style = S::Hidden},
                                       {.id = -1,
                                        .kind = Kind::Static,
                                        .text = "&Label && more",
                                        .x = 7,
                                        .y = 250,
                                        .cx = 60,
                                        .cy = 8},
                                   }};

// A child page: group boxes over their radios and a combo, two radio groups,
// an edit with an up-down that takes it as buddy.
const dlg::DialogTemplate kPage = {
    .id = 901,
    .cx = 310,
    .cy = 194,
    .style = D::Child,
    .controls = {
        {.id = -1, .kind = Kind::GroupBox, .text = "분할수", .x = 6, .y = 1, .cx = 49, .cy = 29},
        {.id = -1, .kind = Kind::GroupBox, .text = "경계지정", .x = 6, .y = 35, .cx = 49, .cy = 53},
        {.id = 1016,
         .kind = Kind::RadioButton,
         .text = "없음",
         .x = 16,
         .y = 47,
         .cx = 29,
         .cy = 10,
         .style = S::Group | S::TabStop},
        {.id = 1019,
         .kind = Kind::RadioButton,
         .text = "박스",
         .x = 16,
         .y = 60,
         .cx = 30,
         .cy = 10},
        {.id = -1, .kind = Kind::GroupBox, .text = "선모양", .x = 58, .y = 35, .cx = 54, .cy = 54},
        {.id = 1017,
         .kind = Kind::RadioButton,
         .text = "실선",
         .x = 69,
         .y = 51,
         .cx = 28,
         .cy = 10,
         .style = S::Group | S::TabStop},
        {.id = 1018,
         .kind = Kind::RadioButton,
         .text = "점선",
         .x = 69,
         .y = 69,
         .cx = 25,
         .cy = 10},
        {.id = 1028,
         .kind = Kind::Edit,
         .x = 26,
         .y = 171,
         .cx = 30,
         .cy = 12,
         .style = S::Group | S::TabStop | S::AutoHScroll | S::Disabled},
        {.id = 1027,
         .kind = Kind::UpDown,
         .x = 56,
         .y = 170,
         .cx = 9,
         .cy = 12,
         .style = S::AutoBuddy | S::AlignRight | S::ArrowKeys | S::SetBuddyInt},
        {.id = 1025,
         .kind = Kind::ComboDropList,
         .x = 12,
         .y = 12,
         .cx = 21,
         .cy = 77,
         .style = S::Group | S::TabStop,
         .items = {"1  ", "2 ", "4"}},
    }};

QRect PixelRect(int x, int y, int cx, int cy) {
  return dlg::DuToPixels(x, y, cx, cy);
}

TEST(DialogBuild, ControlsSitAtTheirPixelRectanglesWithIdsAndTexts) {
  dlg::Dialog dialog(kMain);
  ASSERT_TRUE(dialog.Create(nullptr));
  struct Row {
    int id;
    QRect rect;
    const char* text;
  };
  const Row rows[] = {
      {1008, QRect(237, 32, 65, 15), "수직방향"},  {1009, PixelRect(249, 21, 43, 10), "수평방향"},
      {1006, QRect(203, 48, 266, 207), ""},        {1000, QRect(11, 11, 474, 335), ""},
      {1022, PixelRect(118, 242, 57, 14), "설정"},
  };
  for (const Row& r : rows) {
    QWidget* w = dialog.GetDlgItem(r.id);
    ASSERT_NE(w, nullptr) << r.id;
    EXPECT_EQ(w->geometry(), r.rect) << r.id;
    EXPECT_EQ(w->objectName(), QString::number(r.id));
    EXPECT_EQ(w->accessibleName(), QString::fromUtf8(r.text)) << r.id;
  }
  EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
  EXPECT_EQ(dialog.GetDlgItem(-1), nullptr);  // statics without id are not addressable
  EXPECT_TRUE(dialog.GetDlgItem(57670)->isHidden());
  EXPECT_FALSE(dialog.GetDlgItem(1022)->isHidden());
  // Fixed size from the template: 331 x 263 units.
  EXPECT_EQ(dialog.minimumSize(), QSize(497, 395));
  EXPECT_EQ(dialog.maximumSize(), QSize(497, 395));
  // The sunken client edge is two pixels: 262 x 203 inside.
  auto* preview = dialog.GetStatic(1006);
  EXPECT_EQ(preview->contentsRect().size(), QSize(262, 203));
  // A static shows "&&" as "&" and hides a single prefix "&".
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>(QStringLiteral("-1"));
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("Label & more"));
}

TEST(DialogBuild, EarlierTemplateControlsLieOnTopOfLaterOnes) {
  dlg::Dialog dialog(kMain);
  dialog.Create(nullptr);
  // The preview and the radios overlap the tab control that follows them.
  const QPoint insidePreview = dialog.GetDlgItem(1006)->geometry().center();
  const QPoint onRadio = dialog.GetDlgItem(1008)->geometry().center();
  EXPECT_EQ(dialog.childAt(insidePreview), dialog.GetDlgItem(1006));
  EXPECT_EQ(dialog.childAt(onRadio), dialog.GetDlgItem(1008));
  // A page inside the tab control stays below them too.
  dlg::Dialog page(kPage);
  page.Create(dialog.GetDlgItem(1000));
  page.move(1, 35);
  page.show();
  EXPECT_EQ(dialog.childAt(insidePreview), dialog.GetDlgItem(1006));
}

TEST(DialogBuild, ClicksPassThroughGroupBoxesAndRadioGroupsFollowTheTemplate) {
  dlg::Dialog page(kPage);
  page.Create(nullptr);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto click = [&](int id) {
    // Through the window, so that Qt's own hit test decides who gets it.
    const QPoint at = page.GetDlgItem(id)->geometry().topLeft() + QPoint(6, 6);
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, at);
  };
  click(1019);
  EXPECT_TRUE(page.GetButton(1019)->isChecked());
  click(1017);  // another group: 1019 keeps its check
  EXPECT_TRUE(page.GetButton(1017)->isChecked());
  EXPECT_TRUE(page.GetButton(1019)->isChecked());
  click(1016);  // same group as 1019
  EXPECT_TRUE(page.GetButton(1016)->isChecked());
  EXPECT_FALSE(page.GetButton(1019)->isChecked());
  EXPECT_TRUE(page.GetButton(1017)->isChecked());
  for (auto* group : page.findChildren<QGroupBox*>())
    EXPECT_TRUE(group->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(DialogBuild, ChildPageIsAFramelessHiddenChildWithItsControls) {
  QWidget host;
  host.resize(600, 400);
  dlg::Dialog page(kPage);
  ASSERT_TRUE(page.Create(&host));
  EXPECT_FALSE(page.Create(&host));  // once
  EXPECT_FALSE(page.isWindow());
  EXPECT_EQ(page.parentWidget(), &host);
  EXPECT_TRUE(page.isHidden());
  EXPECT_EQ(page.size(), QSize(465, 291));
  EXPECT_FALSE(page.GetDlgItem(1028)->isEnabled());
  // A drop-list's closed height is its edit line (12 px font + 8), not the list's.
  EXPECT_EQ(page.GetDlgItem(1025)->geometry(), QRect(18, 18, 32, 20));
  EXPECT_EQ(page.GetComboBox(1025)->count(), 3);
  EXPECT_EQ(page.GetComboBox(1025)->GetCurSel(), -1);
  EXPECT_EQ(page.GetComboBox(1025)->GetLBText(0), "1  ");
  // The right-aligned up-down takes the edit before it and sits at its right
  // edge, narrowing it by its own width.
  dlg::UpDown* spin = page.GetUpDown(1027);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->GetBuddy(), page.GetEdit(1028));
  EXPECT_EQ(page.GetDlgItem(1028)->geometry(), QRect(39, 257, 45 - 14, 18));
  EXPECT_EQ(spin->geometry(), QRect(39 + 31, 257, 14, 18));
  EXPECT_TRUE(page.DestroyWindow());
  EXPECT_EQ(page.GetDlgItem(1028), nullptr);
  EXPECT_EQ(page.parentWidget(), nullptr);  // the host can no longer delete it
}

TEST(DialogBuild, TabRowIsAbout21PixelsAndPagesStartBelowIt) {
  dlg::Dialog dialog(kMain);
  dialog.Create(nullptr);
  dlg::TabControl* tab = dialog.GetTabControl(1000);
  ASSERT_NE(tab, nullptr);
  for (const char* text : {"Layout", "Watermark1", "Watermark2"})
    tab->InsertItem(tab->GetItemCount(), QString::fromLatin1(text));
  EXPECT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetCurSel(), 0);
  EXPECT_EQ(tab->TabBar()->height(), 21);
  EXPECT_LE(tab->TabBar()->geometry().bottom(), 35);
}

TEST(DialogBuild, TooWideTextsAreNarrowedToFitTheTemplatesRectangle) {
  const dlg::DialogTemplate tmpl = {
      .id = 902,
      .cx = 100,
      .cy = 40,
      .controls = {
          {.id = 1049, .kind = Kind::CheckBox, .text = "WM1", .x = 4, .y = 4, .cx = 25, .cy = 10},
          {.id = 1050, .kind = Kind::CheckBox, .text = "WM2", .x = 34, .y = 4, .cx = 60, .cy = 10},
          {.id = 1051, .kind = Kind::Static, .text = "WM사용:", .x = 4, .y = 20, .cx = 29, .cy = 8},
      }};
  dlg::Dialog dialog(tmpl);
  dialog.Create(nullptr);
  for (int id : {1049, 1051}) {
    QWidget* w = dialog.GetDlgItem(id);
    const int room = w->width() - (id == 1049 ? 13 + 3 : 0);  // the check box's box and gap
    const QString text = id == 1049 ? QStringLiteral("WM1") : QString::fromUtf8("WM사용:");
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room) << id;
    EXPECT_EQ(w->geometry().width(), id == 1049 ? 38 : 44);  // the rectangle stays
  }
  EXPECT_EQ(dialog.GetDlgItem(1050)->font().stretch(), dialog.font().stretch());  // room enough
}

// The widest stretch that fits, found by trying every step from 100 down.
int StretchByEveryStep(const QFont& font, const QString& text, int room) {
  QFont f = font;
  int stretch = 100;
  while (QFontMetrics(f).horizontalAdvance(text) > room && stretch > 70) {
    stretch -= 5;
    f.setStretch(stretch);
  }
  return stretch;
}

// The fitting starts from a guess scaled from the full width; rounded glyph
// advances make narrowed text a little narrower or wider than that guess, and
// the result must still be the one of trying every step.
TEST(DialogBuild, NarrowedTextTakesTheWidestStretchThatFits) {
  dlg::InstallFaceSubstitutions();
  const QFont font = dlg::DialogFont("굴림", 9);
  const char* const texts[] = {"Dorrin Halvey 프린터 마법사 1.12",
                               "Copyright (C) Dorrin Halvey",
                               "수직방향",
                               "Tab1",
                               "중심을 기준으로 상대위치",
                               "128",
                               "새로만들기/삭제하기",
                               "WM사용:"};
  for (const char* utf8 : texts) {
    const QString text = QString::fromUtf8(utf8);
    const int full = QFontMetrics(font).horizontalAdvance(text);
    for (int room = 1; room <= full + 1; ++room)
      ASSERT_EQ(dlg::FittingStretch(font, text, room), StretchByEveryStep(font, text, room))
          << utf8 << " in " << room << " pixels";
  }
}

// The tab row keeps each text's width; a changed text or font is measured
// again.
TEST(DialogBuild, TabWidthsFollowTheirTextAndFont) {
  dlg::Dialog dialog(kMain);
  dialog.Create(nullptr);
  dlg::TabControl* tab = dialog.GetTabControl(1000);
  ASSERT_NE(tab, nullptr);
  for (const char* text : {"Layout", "WM1", "WM2"})
    tab->InsertItem(tab->GetItemCount(), QString::fromLatin1(text));
  QTabBar* bar = tab->TabBar();
  const int before = bar->tabRect(1).width();
  bar->setTabText(1, QStringLiteral("Watermark 1"));
  const int longer = bar->tabRect(1).width();
  EXPECT_EQ(longer - before, bar->fontMetrics().horizontalAdvance(QStringLiteral("Watermark 1")) -
                                 bar->fontMetrics().horizontalAdvance(QStringLiteral("WM1")));
  bar->removeTab(0);  // the others move down a place and keep their widths
  EXPECT_EQ(bar->tabRect(0).width(), longer);
  QFont big = bar->font();
  big.setPixelSize(big.pixelSize() * 2);
  bar->setFont(big);
  EXPECT_GT(bar->tabRect(0).width(), longer + 20);
}

// A combo is given its style and fitted font before it is first shown, when
// Qt's answer to either would build its list early; the list built later
// must still have the box's font, the edit field its place, and a size asked
// before a change must follow the change.
TEST(DialogBuild, CombosTakeStyleAndFontBeforeTheirListIsBuilt) {
  const dlg::DialogTemplate tmpl = {
      .id = 903,
      .cx = 120,
      .cy = 60,
      .controls = {
          {.id = 1060,
           .kind = Kind::ComboDropList,
           .x = 4,
           .y = 4,
           .cx = 30,
           .cy = 40,
           .items = {"1", "Confidential draft"}},
          {.id = 1061, .kind = Kind::ComboDropDown, .x = 40, .y = 4, .cx = 60, .cy = 40},
      }};
  dlg::Dialog dialog(tmpl);
  dialog.Create(nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dlg::ComboBox* fitted = dialog.GetComboBox(1060);
  ASSERT_LT(fitted->font().stretch(), 100);  // the long item narrowed the box's font
  EXPECT_EQ(fitted->view()->font(), fitted->font());
  EXPECT_EQ(fitted->view()->font().stretch(), fitted->font().stretch());

  dlg::ComboBox* edit = dialog.GetComboBox(1061);
  QStyleOptionComboBox option;
  option.initFrom(edit);
  option.editable = true;
  EXPECT_EQ(edit->lineEdit()->geometry(),
            edit->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, edit));

  // Asked once, the size follows a later font as a box never asked does.
  dlg::ComboBox asked(nullptr, false, false), fresh(nullptr, false, false);
  for (dlg::ComboBox* box : {&asked, &fresh}) box->addItem(QStringLiteral("Confidential draft"));
  (void)asked.sizeHint();
  QFont big = asked.font();
  big.setPixelSize(40);
  asked.setFont(big);
  fresh.setFont(big);
  EXPECT_EQ(asked.sizeHint(), fresh.sizeHint());
  EXPECT_EQ(asked.minimumSizeHint(), fresh.minimumSizeHint());
}

TEST(DialogBuild, TemplateFontIsSizedInPixelsAndFacesAreSubstituted) {
  dlg::InstallFaceSubstitutions();
  dlg::InstallFaceSubstitutions();  // twice must not pile up entries
  // Qt keeps the names in lower case.
  EXPECT_EQ(QFont::substitutes(QString::fromUtf8("굴림")).count(QStringLiteral("nanumgothic")), 1);
  EXPECT_TRUE(QFont::substitutes(QStringLiteral("Arial"))
                  .contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
  dlg::Dialog dialog(kMain);
  dialog.Create(nullptr);
  EXPECT_EQ(dialog.font().family(), QString::fromUtf8("굴림"));
  EXPECT_EQ(dialog.font().pixelSize(), 12);  // 9 pt at 96 dpi
  EXPECT_EQ(dialog.GetDlgItem(1022)->font().pixelSize(), 12);
  const QString resolved = QFontInfo(dialog.font()).family();
  const QStringList korean = {"NanumGothic", "UnDotum", "NanumBarunGothic"};
  if (QFontDatabase::families().contains(QStringLiteral("NanumGothic")) ||
      QFontDatabase::families().contains(QStringLiteral("UnDotum"))) {
    EXPECT_TRUE(korean.contains(resolved)) << resolved.toStdString();
  }
}

}  // namespace
