// Every combo of every template opened with a real click on its arrow: the
// open list lies below the box and is no taller than the template allows
// (its height less the closed box), showing the whole rows that fit there
// and scrolling the rest.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScrollBar>
#include <memory>
#include <string>

#include "dialog/combo_box.h"
#include "dialog/dialog.h"
#include "dialog/dialog_units.h"
#include "keyboard_desk.h"
#include "res/dialog_templates.h"
#include "res/resource_ids.h"
#include "watermark/watermark_font_dlg.h"

namespace varnel::keyboard {
namespace {

using dlg::Kind;

constexpr int kAllTemplates[] = {100, 102, 130, 132, 134, 138, 140, 141, 144, 145};

// The dialog of a template as the program builds it: the font dialog with its
// own shade combo and lists, the others as the layer builds them.
std::unique_ptr<dlg::Dialog> Build(int resource) {
  if (resource == res::kWatermarkFontDialog) return std::make_unique<CWatermarkFontDlg>();
  return std::make_unique<dlg::Dialog>(*res::FindTemplate(resource));
}

bool ListOpen(const dlg::ComboBox* combo) {
  return combo->view() && combo->view()->window()->isVisible();
}

TEST(ComboLists, OpenNoTallerThanTheTemplateAllowsAndScrollTheRest) {
  for (int resource : kAllTemplates) {
    const dlg::DialogTemplate& t = *res::FindTemplate(resource);
    std::unique_ptr<dlg::Dialog> d = Build(resource);
    ASSERT_TRUE(d->Create(nullptr));
    for (const dlg::ControlTemplate& c : t.controls) {
      if (c.kind != Kind::ComboDropDown && c.kind != Kind::ComboDropList) continue;
      SCOPED_TRACE("template " + std::to_string(resource) + ", combo " + std::to_string(c.id));
      auto* combo = qobject_cast<dlg::ComboBox*>(d->GetDlgItem(c.id));
      ASSERT_NE(combo, nullptr);
      d->EnableDlgItem(c.id, true);
      // More rows than any template's list has room for (a list with fewer
      // is simply shorter); the spare combos and the printer list have none
      // or one until the program fills them.
      for (int i = combo->count(); i < 30; ++i) combo->addItem(QString("Row %1").arg(i));
      ASSERT_TRUE(Activate(d.get()));
      ASSERT_TRUE(Click(combo, QPoint(combo->width() - 5, combo->height() / 2)));
      ASSERT_TRUE(PumpUntil([&] { return ListOpen(combo); })) << "the list did not open";
      Pump(milliseconds(100));

      const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
      const QRect list = combo->view()->window()->geometry();
      const int room = dlg::DuToPixelY(c.cy) - box.height();
      const int row = combo->view()->visualRect(combo->model()->index(0, 0)).height();
      EXPECT_LE(list.height(), room) << "the open list is taller than its template allows";
      EXPECT_GT(list.height(), room - row) << "the open list leaves a row of its room unused";
      RecordProperty("list" + std::to_string(c.id),
                     std::to_string(list.height()) + " of " + std::to_string(room));
      EXPECT_EQ(list.top(), box.bottom() + 1) << "the list does not drop below the box";
      EXPECT_GT(combo->view()->verticalScrollBar()->maximum(), 0) << "the rest does not scroll";

      ASSERT_TRUE(Keys({"Escape"}));
      ASSERT_TRUE(PumpUntil([&] { return !ListOpen(combo); })) << "Escape left the list open";
    }
    d->DestroyWindow();
  }
}

}  // namespace
}  // namespace varnel::keyboard
