// The watermark font dialog run modally through the test seam: its start
// values, the size field's filter, the loading of a size by its number, the ways
// out of the dialog and the members kept between runs.
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/check_box.h"
#include "dialog/combo_box.h"
#include "dialog/cp949.h"
#include "dialog/test_seam.h"
#include "res/resource_ids.h"
#include "watermark/key_input.h"
#include "watermark/watermark_font_dlg.h"

namespace {

namespace id = res::wmfont;
using wmtest::PressKey;
using wmtest::TypeText;

class WatermarkFontDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg::TestSeam::Enable();
    dlg::TestSeam::Reset();
  }
  void TearDown() override { dlg::TestSeam::Reset(); }

  // Runs the dialog once: `action` acts on it while it is shown; unless the
  // action ends it, the run ends with `result`.
  int Run(const std::function<void(CWatermarkFontDlg&)>& action, int result = dlg::IDCANCEL) {
    dlg::TestSeam::QueueModal(
        [&](dlg::Dialog& d) {
          if (action) action(static_cast<CWatermarkFontDlg&>(d));
        },
        result);
    return dlg.DoModal();
  }

  static QLineEdit* SizeField(CWatermarkFontDlg& d) { return d.GetComboBox(id::kSize)->lineEdit(); }
  static std::string SizeText(CWatermarkFontDlg& d) { return d.GetDlgItemText(id::kSize); }
  static bool WholeSizeSelected(CWatermarkFontDlg& d) {
    QLineEdit* e = SizeField(d);
    return !e->text().isEmpty() && e->selectedText() == e->text();
  }
  static void ClickOk(CWatermarkFontDlg& d) { d.GetButton(id::kOk)->click(); }

  CWatermarkFontDlg dlg;
};

TEST_F(WatermarkFontDlgTest, NewDialogOpensWithItsStartValuesAndOkReturnsThem) {
  int face = -2, shade = -2, outline = -2, shades = 0;
  std::string size;
  EXPECT_EQ(Run([&](CWatermarkFontDlg& d) {
              face = d.GetComboBox(id::kFace)->GetCurSel();
              size = SizeText(d);
              shade = d.GetComboBox(id::kShade)->GetCurSel();
              shades = d.GetComboBox(id::kShade)->GetCount();
              outline = d.IsDlgButtonChecked(id::kOutline);
              ClickOk(d);
            }),
            dlg::IDOK);
  EXPECT_EQ(face, 0);
  EXPECT_EQ(size, "100");
  EXPECT_EQ(shade, 2);
  EXPECT_EQ(shades, 11);
  EXPECT_EQ(outline, 0);
  EXPECT_EQ(dlg.m_strFontSize, "100");
  EXPECT_EQ(dlg.m_nShadeIndex, 2);
  EXPECT_EQ(dlg.m_nFontIndex, 0);
  EXPECT_EQ(dlg.m_bOutline, 0);
}

TEST_F(WatermarkFontDlgTest, FontAndSizeListsHoldTheTemplateItemsInOrder) {
  std::string firstFace, lastFace, firstSize, ninety, lastSize;
  int faces = 0, sizes = 0;
  Run([&](CWatermarkFontDlg& d) {
    dlg::ComboBox* f = d.GetComboBox(id::kFace);
    dlg::ComboBox* s = d.GetComboBox(id::kSize);
    faces = f->GetCount();
    sizes = s->GetCount();
    firstFace = f->GetLBText(0);
    lastFace = f->GetLBText(65);
    firstSize = s->GetLBText(0);
    ninety = s->GetLBText(17);
    lastSize = s->GetLBText(117);
  });
  EXPECT_EQ(faces, 66);
  EXPECT_EQ(sizes, 118);
  EXPECT_EQ(dlg::FromCp949(firstFace), QString::fromUtf8("명조"));
  EXPECT_EQ(lastFace, "SymbolP");
  EXPECT_EQ(firstSize, "5");
  EXPECT_EQ(ninety, "90 ");
  EXPECT_EQ(lastSize, "600");
}

// One keystroke sequence into the size field and what it leaves.
struct SizeCase {
  const char* name;
  const char* start;                     // m_strFontSize handed in
  std::function<void(QLineEdit*)> keys;  // what the user does
  const char* field;                     // the field's text afterwards
  bool selected;                         // the whole text selected
  const char* member;                    // m_strFontSize afterwards
};

TEST_F(WatermarkFontDlgTest, SizeFieldAcceptsOneTo600AndPutsEverythingElseBack) {
  auto replaceBy = [](const char* typed) {
    return [typed](QLineEdit* e) {
      e->selectAll();
      TypeText(e, QString::fromUtf8(typed));
    };
  };
  const SizeCase cases[] = {
      {"zero restores the last size", "100", replaceBy("0"), "100", true, "100"},
      {"600 digit by digit", "100", replaceBy("600"), "600", false, "600"},
      {"601 is refused at its third digit", "100", replaceBy("601"), "60", true, "60"},
      {"a letter is undone", "100",
       [](QLineEdit* e) {
         e->end(false);
         TypeText(e, "a");
       },
       "100", true, "100"},
      {"a Hangul syllable is undone", "45",
       [](QLineEdit* e) {
         e->end(false);
         PressKey(e, Qt::Key_unknown, QString::fromUtf8("가"));
       },
       "45", true, "45"},
      {"a blank is undone; the kept size stays as typed", "100", replaceBy("2 "), "2", true, "2"},
      {"deleting all gives 100", "45",
       [](QLineEdit* e) {
         e->selectAll();
         PressKey(e, Qt::Key_Backspace);
       },
       "100", true, "100"},
      {"a lone 0 typed first is refused", "45", replaceBy("07"), "7", false, "7"},
      {"leading zeros are kept", "100",
       [](QLineEdit* e) {
         e->selectAll();
         e->insert("007");  // as a paste: one edit
       },
       "007", false, "007"},
      {"beyond 32 bits is refused", "100",
       [](QLineEdit* e) {
         e->selectAll();
         e->insert("4294967297");  // as a paste: one edit
       },
       "100", true, "100"},
      {"a large number within 32 bits is refused", "100",
       [](QLineEdit* e) {
         e->selectAll();
         e->insert("2147483647");
       },
       "100", true, "100"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.m_strFontSize = c.start;
    std::string field;
    bool selected = false;
    Run([&](CWatermarkFontDlg& d) {
      c.keys(SizeField(d));
      field = SizeText(d);
      selected = WholeSizeSelected(d);
    });
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(dlg.m_strFontSize, c.member);
  }
}

TEST_F(WatermarkFontDlgTest, RefusedSizeUndoesFontShadeAndOutlineChosenSinceTheLastAcceptedOne) {
  struct Case {
    const char* name;
    const char* typed;
    int font, shade, outline;  // controls afterwards, and members after OK
  };
  const Case cases[] = {
      {"accepted size stores all controls", "5", 7, 9, 1},
      {"refused size reloads all controls", "0", 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.m_strFontSize = "100";
    dlg.m_nFontIndex = 0;
    dlg.m_nShadeIndex = 2;
    dlg.m_bOutline = 0;
    int font = -2, shade = -2, outline = -2;
    Run([&](CWatermarkFontDlg& d) {
      d.GetComboBox(id::kFace)->setCurrentIndex(7);
      d.GetComboBox(id::kShade)->setCurrentIndex(9);
      d.GetCheckBox(id::kOutline)->click();
      SizeField(d)->selectAll();
      TypeText(SizeField(d), c.typed);
      font = d.GetComboBox(id::kFace)->GetCurSel();
      shade = d.GetComboBox(id::kShade)->GetCurSel();
      outline = d.IsDlgButtonChecked(id::kOutline);
    });  // Cancel: the members hold what the filter stored
    EXPECT_EQ(font, c.font);
    EXPECT_EQ(shade, c.shade);
    EXPECT_EQ(outline, c.outline);
    EXPECT_EQ(dlg.m_nFontIndex, c.font);
    EXPECT_EQ(dlg.m_nShadeIndex, c.shade);
    EXPECT_EQ(dlg.m_bOutline, c.outline);
  }
}

// A size handed in opens as the list item of the same number, or as it is when
// no item has that number; OK after changing only the shade returns it so, so
// that a typed 7 does not become 70 in the file and at the printer.
TEST_F(WatermarkFontDlgTest, SizeHandedInOpensAsTheItemOfTheSameNumberAndOkReturnsThat) {
  struct Case {
    const char* member;
    const char* shown;
    int item;  // selected list item, -1 for none
  };
  const Case cases[] = {
      {"7", "7", -1},    {"12", "12", -1},    {"33", "33", -1},   {"195", "195", -1},
      {"77", "77", -1},  {"600", "600", 117}, {"5", "5", 0},      {"90 ", "90 ", 17},
      {"90", "90 ", 17}, {"120", "120", 23},  {"abc", "abc", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    dlg.m_strFontSize = c.member;
    std::string shown;
    int item = -2;
    EXPECT_EQ(Run([&](CWatermarkFontDlg& d) {
                shown = SizeText(d);
                item = d.GetComboBox(id::kSize)->GetCurSel();
                d.GetComboBox(id::kShade)->setCurrentIndex(5);
                ClickOk(d);
              }),
              dlg::IDOK);
    EXPECT_EQ(shown, c.shown);
    if (c.item >= 0) {
      EXPECT_EQ(item, c.item);
    }
    EXPECT_EQ(dlg.m_strFontSize, c.shown);
    EXPECT_EQ(dlg.m_nShadeIndex, 5);
  }
}

TEST_F(WatermarkFontDlgTest, PickingNinetyFromTheListReturnsItWithItsBlank) {
  Run(
      [&](CWatermarkFontDlg& d) {
        QComboBox* size = d.GetComboBox(id::kSize);
        size->setCurrentIndex(17);
        emit size->activated(17);  // the user's pick: not an edit update
        ClickOk(d);
      },
      dlg::IDCANCEL);
  EXPECT_EQ(dlg.m_strFontSize, "90 ");
  EXPECT_EQ(std::stoi(dlg.m_strFontSize), 90);
}

TEST_F(WatermarkFontDlgTest, CancelEscapeAndCloseBoxReturnTwoWithoutStoring) {
  const std::pair<const char*, std::function<void(CWatermarkFontDlg&)>> exits[] = {
      {"cancel button", [](CWatermarkFontDlg& d) { d.GetButton(id::kCancel)->click(); }},
      {"escape", [](CWatermarkFontDlg& d) { PressKey(&d, Qt::Key_Escape); }},
      {"close box", [](CWatermarkFontDlg& d) { d.close(); }},
  };
  for (const auto& [name, leave] : exits) {
    SCOPED_TRACE(name);
    dlg.m_nFontIndex = 3;
    dlg.m_bOutline = 0;
    // The dialog must end through the way out itself: the seam's fallback is OK.
    EXPECT_EQ(Run(
                  [&](CWatermarkFontDlg& d) {
                    d.GetComboBox(id::kFace)->setCurrentIndex(10);
                    d.GetCheckBox(id::kOutline)->click();
                    leave(d);
                  },
                  dlg::IDOK),
              dlg::IDCANCEL);
    EXPECT_EQ(dlg.m_nFontIndex, 3);
    EXPECT_EQ(dlg.m_bOutline, 0);
  }
}

TEST_F(WatermarkFontDlgTest, OkStoresWithoutValidationAndTheNextRunStartsFromTheMembers) {
  Run([&](CWatermarkFontDlg& d) {
    d.GetComboBox(id::kFace)->setCurrentIndex(65);
    d.GetComboBox(id::kShade)->setCurrentIndex(10);
    d.GetCheckBox(id::kOutline)->click();
    // A text the filter never saw (set by the program): OK takes it as it is.
    d.GetComboBox(id::kSize)->SetWindowText("abc");
    ClickOk(d);
  });
  EXPECT_EQ(dlg.m_nFontIndex, 65);
  EXPECT_EQ(dlg.m_nShadeIndex, 10);
  EXPECT_EQ(dlg.m_bOutline, 1);
  EXPECT_EQ(dlg.m_strFontSize, "abc");

  dlg.m_strFontSize = "250";
  int face = -2, shade = -2, outline = -2, shades = 0;
  std::string size;
  Run([&](CWatermarkFontDlg& d) {
    face = d.GetComboBox(id::kFace)->GetCurSel();
    shade = d.GetComboBox(id::kShade)->GetCurSel();
    shades = d.GetComboBox(id::kShade)->GetCount();
    outline = d.IsDlgButtonChecked(id::kOutline);
    size = SizeText(d);
  });
  EXPECT_EQ(face, 65);
  EXPECT_EQ(shade, 10);
  EXPECT_EQ(shades, 11) << "the shade items are made anew, not added again";
  EXPECT_EQ(outline, 1);
  EXPECT_EQ(size, "250");
}

// The shade list gets its item drawing when the dialog is first shown; every
// run's open list draws the grey swatches, and the colour table is there
// before any run (the pages read it at start).
TEST_F(WatermarkFontDlgTest, ShadeListIsOwnerDrawnInEveryRun) {
  ASSERT_EQ(dlg.m_shadeCombo.m_colors.size(), 11u);
  EXPECT_EQ(dlg.m_shadeCombo.m_colors[3], preview::Rgb(178, 178, 178));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    QRgb swatch = 0;
    Run([&](CWatermarkFontDlg& d) {
      QComboBox* shade = d.GetComboBox(id::kShade);
      ASSERT_EQ(shade->count(), 11);
      QImage image(60, 16, QImage::Format_RGB32);
      image.fill(Qt::red);
      QPainter painter(&image);
      QStyleOptionViewItem option;
      option.rect = image.rect();
      shade->view()->itemDelegate()->paint(&painter, option, shade->model()->index(3, 0));
      painter.end();
      swatch = image.pixel(3, 3);
    });
    EXPECT_EQ(swatch, qRgb(178, 178, 178));
  }
}

TEST_F(WatermarkFontDlgTest, IndexOutsideItsListLeavesNoSelectionAndOkReturnsMinusOne) {
  dlg.m_nFontIndex = 66;
  dlg.m_nShadeIndex = -1;
  dlg.m_bOutline = 5;  // loading puts a value outside 0..2 to 0 first
  QPixmap closedShadeBox;
  Run([&](CWatermarkFontDlg& d) {
    closedShadeBox = d.GetDlgItem(id::kShade)->grab();  // paints index -1
    ClickOk(d);
  });
  EXPECT_FALSE(closedShadeBox.isNull());
  EXPECT_EQ(dlg.m_nFontIndex, -1);
  EXPECT_EQ(dlg.m_nShadeIndex, -1);
  EXPECT_EQ(dlg.m_bOutline, 0);
}

}  // namespace

namespace {

// The dialog with its shade list open, as one picture: the open list is a
// window of its own, so it is painted over the dialog at its place. The open
// list shows the rows its template has room for, the chosen one among them,
// each item in its own shade, and the closed field the chosen one.
// Written to $VARNEL_SCREENSHOT_DIR/font-dialog.png when that is set.
TEST_F(WatermarkFontDlgTest, ScreenshotWithTheShadeListOpen) {
  dlg.m_nShadeIndex = 6;
  QImage shot;
  std::vector<std::pair<int, QPoint>> itemPoints;  // each shown item, inside its swatch
  QPoint fieldPoint;
  Run([&](CWatermarkFontDlg& d) {
    QComboBox* shade = d.GetComboBox(id::kShade);
    shade->showPopup();
    QWidget* popup = shade->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - d.mapToGlobal(QPoint(0, 0));
    const QRect all = d.rect().united(QRect(at, popup->size()));
    shot = QImage(all.size(), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(-all.topLeft(), d.grab());
    painter.drawPixmap(at - all.topLeft(), popup->grab());
    painter.end();
    for (int i = 0; i < shade->count(); ++i) {
      const QRect item = shade->view()->visualRect(shade->model()->index(i, 0));
      const int shown = shade->view()->viewport()->height();
      if (item.top() < 0 || item.bottom() >= shown) continue;  // scrolled away
      const QPoint inPopup = shade->view()->viewport()->mapTo(popup, item.topLeft());
      itemPoints.push_back({i, inPopup + at - all.topLeft() + QPoint(4, item.height() / 2)});
    }
    const QRect field = shade->rect();
    fieldPoint = shade->mapTo(&d, QPoint(field.left() + 10, field.center().y())) - all.topLeft();
    shade->hidePopup();
  });
  ASSERT_GE(itemPoints.size(), 2u);
  EXPECT_LT(itemPoints.size(), 11u) << "the list is taller than its template allows";
  EXPECT_TRUE(std::any_of(itemPoints.begin(), itemPoints.end(), [](const auto& p) {
    return p.first == 6;
  })) << "the chosen item is not shown";
  for (const auto& [i, point] : itemPoints) {
    const int grey = 255 * (10 - i) / 10;
    EXPECT_EQ(shot.pixel(point), qRgb(grey, grey, grey)) << "item " << i;
  }
  EXPECT_EQ(shot.pixel(fieldPoint), qRgb(102, 102, 102)) << "the closed field shows 60 %";
  const QByteArray dir = qgetenv("VARNEL_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(dir) + "/font-dialog.png"));
  }
}

}  // namespace
