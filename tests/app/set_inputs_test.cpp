// What Set gathers from the layout page, the watermark pages and the preview,
// checked through the documents it turns into.
#include <gtest/gtest.h>

#include <string>

#include "app/set_inputs.h"
#include "settings/settings_records.h"
#include "preview/preview_ctrl.h"
#include "printer/command_stream.h"

namespace {

// "가나다" in code page 949.
const std::string kThreeSyllables = "\xb0\xa1\xb3\xaa\xb4\xd9";

settings::LayoutSettings FourUpBoxA4LongEdge10() {
  settings::LayoutSettings l;
  l.PAGECOUNT = 2;  // 4 pages per sheet
  l.BORDER = 1;
  l.LINE = 0;
  l.SOURCEPAPER = 2;  // A4
  l.BINDCHK = 1;
  l.BINDDIR = 0;
  l.BINDSIZE = 10;
  return l;
}

void ChooseEntry(CPreviewCtrl& p, int slot, const std::string& text) {
  p.SetWatermarkSelection(1, slot);
  p.SetWatermarkText(text, slot);
  p.SetWatermarkUse(1, slot);
}

TEST(GatherSetInputs, DocumentedExampleGivesItsThreeDocuments) {
  CPreviewCtrl preview;
  ChooseEntry(preview, 0, kThreeSyllables);
  preview.SetWatermarkFont(0, 0);  // printer font 20
  preview.SetWatermarkFontSize(100, 0);
  preview.SetWatermarkAngle(45, 0);
  preview.SetWatermarkShadeLevel(30, 0);
  preview.SetWatermarkPosition(0, 0, 0);

  const auto docs =
      varnel::SetDocuments(app::GatherSetInputs(FourUpBoxA4LongEdge10(), {0, 0, 0, 0, 0}, preview));

  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], varnel::ResetStream());
  EXPECT_EQ(docs[1], "\x1b+7;4;1;0;2*\x1b+8;1;10*");
  EXPECT_EQ(docs[2], "\x1b+4;1;1;20;100;45;30;0;0;0;6K" + kThreeSyllables);
  EXPECT_EQ(docs[2].size(), 35u);
}

// While a watermark tab is shown the preview holds one page without binding
// as its current values; Set must still send the layout page's choice.
TEST(GatherSetInputs, LayoutComesFromTheLayoutPageNotFromThePreviewsTemporaryValues) {
  CPreviewCtrl preview;
  preview.SetPagesPerSheet(4, 0);
  preview.SetBinding(1, 0);
  preview.SetPagesPerSheet(1, 100);
  preview.SetBinding(0, 100);

  const varnel::SetInputs in =
      app::GatherSetInputs(FourUpBoxA4LongEdge10(), {0, 0, 0, 0, 0}, preview);

  EXPECT_EQ(varnel::LayoutString(in.layout), "\x1b+7;4;1;0;2*\x1b+8;1;10*");
}

// Every slot carries its own values, and each page's first-page-only check
// reaches its own slot: values differ per slot so that a mix-up shows.
TEST(GatherSetInputs, EachSlotTakesItsOwnValuesAndItsOwnPagesCheck) {
  CPreviewCtrl preview;
  for (int slot = 0; slot < 5; ++slot) {
    ChooseEntry(preview, slot, std::string(slot + 1, static_cast<char>('a' + slot)));
    preview.SetWatermarkSelection(static_cast<std::int16_t>(slot + 2), slot);
    preview.SetWatermarkFont(static_cast<std::int16_t>(slot), slot);
    preview.SetWatermarkFontSize(static_cast<std::int16_t>(10 + slot), slot);
    preview.SetWatermarkAngle(-30 + slot, slot);
    preview.SetWatermarkShadeLevel(static_cast<std::int16_t>(10 * slot), slot);
    preview.SetWatermarkOutline(slot % 2, slot);
    preview.SetWatermarkPosition(static_cast<std::int16_t>(-150 + slot),
                                 static_cast<std::int16_t>(150 - slot), slot);
  }
  const std::array<int, 5> firstPageOnly{1, 0, 1, 0, 0};

  const varnel::SetInputs in =
      app::GatherSetInputs(settings::LayoutSettings{}, firstPageOnly, preview);

  EXPECT_EQ(in.first_page_only, firstPageOnly);
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    const varnel::SlotValues& s = in.watermarks[slot];
    EXPECT_EQ(s.m_nSelection, slot + 2);
    EXPECT_EQ(s.m_strText, std::string(slot + 1, static_cast<char>('a' + slot)));
    EXPECT_EQ(s.m_values.font, slot);
    EXPECT_EQ(s.m_values.size, 10 + slot);
    EXPECT_EQ(s.m_values.angle, -30 + slot);
    EXPECT_EQ(s.m_values.shade, 10 * slot);
    EXPECT_EQ(s.m_values.outline, slot % 2);
    EXPECT_EQ(s.m_values.x, -150 + slot);
    EXPECT_EQ(s.m_values.y, 150 - slot);
    EXPECT_EQ(s.m_bUse, 1);
  }
  // Slot 2 (first page only) and slot 4 (all pages), as sent.
  const auto docs = varnel::SetDocuments(in);
  ASSERT_EQ(docs.size(), 7u);
  EXPECT_EQ(docs[4].substr(0, 8), "\x1b+4;3;0;");
  EXPECT_EQ(docs[6].substr(0, 8), "\x1b+4;5;1;");
}

// A slot is sent only with an entry chosen, a text and its use check on.
TEST(GatherSetInputs, UseCheckAndSelectionComeFromThePreview) {
  struct Case {
    int selection;
    const char* text;
    int use;
    std::size_t documents;
  };
  for (const Case& c :
       {Case{1, "x", 1, 3}, Case{0, "x", 1, 2}, Case{1, "", 1, 2}, Case{1, "x", 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.selection << " '" << c.text << "' " << c.use);
    CPreviewCtrl preview;
    preview.SetWatermarkSelection(static_cast<std::int16_t>(c.selection), 3);
    preview.SetWatermarkText(c.text, 3);
    preview.SetWatermarkUse(c.use, 3);
    const auto docs = varnel::SetDocuments(
        app::GatherSetInputs(settings::LayoutSettings{}, {0, 0, 0, 0, 0}, preview));
    EXPECT_EQ(docs.size(), c.documents);
  }
}

}  // namespace
