// The page's copy of the library without any window: filling from the
// library sections, the tab's overlay, removing rows and the exit writes.
#include "watermark/library_table.h"

#include <gtest/gtest.h>

#include "watermark/watermark_page_test_support.h"

namespace {

using watermark::WatermarkTable;
using wmtest::Section;
using wmtest::TempIni;

class VectorNames : public watermark::LibraryNames {
 public:
  VectorNames() = default;
  explicit VectorNames(std::vector<std::string> names) : names(std::move(names)) {}
  void Reset() override { names.clear(); }
  void Append(const std::string& name) override { names.push_back(name); }
  int Count() const override { return int(names.size()); }
  std::string NameAt(int p) const override {
    return p >= 0 && p < Count() ? names[std::size_t(p)] : std::string();
  }
  std::vector<std::string> names;
};

// kA and kB differ in every field, so a row taken from the wrong entry shows up whichever field is
// looked at.
constexpr model::WatermarkValues kA{10, 1, 2, 3, 40, 50, 1};
constexpr model::WatermarkValues kB{-20, -5, 6, 7, 80, 90, 0};

// The keys of one entry in the file's spelling. There is no line break after OUTLINE, so a caller
// that appends another key must supply one.
std::string Values(const model::WatermarkValues& e) {
  return "ANGLE=" + std::to_string(e.angle) + "\r\nXRELPOS=" + std::to_string(e.x) +
         "\r\nYRELPOS=" + std::to_string(e.y) + "\r\nFONT=" + std::to_string(e.font) +
         "\r\nFNTSZ=" + std::to_string(e.size) + "\r\nFNTSHD=" + std::to_string(e.shade) +
         "\r\nOUTLINE=" + std::to_string(e.outline);
}

// WM3 has an empty MSG and is skipped along with its ANGLE=77, so from there on positions and
// section numbers differ: C sits at position 3 but comes from WM4.
TEST(LibraryTableFill, GapDoesNotEndTheLibraryAndValuesFollowTheirName) {
  TempIni ini;
  ini.Write(Section("WM1", "MSG=A\r\n" + Values(kA)) + Section("WM2", "MSG=B\r\n" + Values(kB)) +
            Section("WM3", "MSG=\r\nANGLE=77") + Section("WM4", "MSG=C\r\nANGLE=33"));
  VectorNames names;
  WatermarkTable rows{};
  rows[4] = kB;  // past the library: kept
  watermark::FillLibrary(ini.path(), names, rows);
  EXPECT_EQ(names.names, (std::vector<std::string>{"<None>", "A", "B", "C"}));
  EXPECT_EQ(rows[1], kA);
  EXPECT_EQ(rows[2], kB);
  // C's values come from WM4; its absent keys take the library defaults.
  EXPECT_EQ(rows[3], (model::WatermarkValues{33, 0, 0, 0, 100, 30, 0}));
  EXPECT_EQ(rows[4], kB);
  EXPECT_EQ(rows[0], model::WatermarkValues{});
}

TEST(LibraryTableFill, NoFileOrNoSectionsGivesNoneAlone) {
  TempIni ini;
  // Starts with leftover names to show that filling clears the list before it puts "<None>" at
  // position 0.
  VectorNames names({"old", "stale"});
  WatermarkTable rows{};
  watermark::FillLibrary(ini.path(), names, rows);
  EXPECT_EQ(names.names, std::vector<std::string>{"<None>"});
  ini.Write(Section("LAYOUT", "PAGECOUNT=2"));
  watermark::FillLibrary(ini.path(), names, rows);
  EXPECT_EQ(names.names, std::vector<std::string>{"<None>"});
}

TEST(LibraryTableOverlay, TabValuesReplaceOnlyTheChosenRow) {
  TempIni ini;
  ini.Write(Section("WM1", "MSG=A\r\n" + Values(kA)) + Section("WM2", "MSG=B\r\n" + Values(kB)) +
            Section("TAB2", "ONLYPAGECHECK=1\r\nLIST=2\r\nMSG=ignored\r\nANGLE=45"));
  VectorNames names;
  WatermarkTable page2{};
  watermark::FillLibrary(ini.path(), names, page2);
  // The third argument is the last valid list position, not the count: three names give 2, so
  // LIST=2 is just inside.
  const watermark::TabChoice c = watermark::LayTabOver(ini.path(), 2, names.Count() - 1, page2);
  EXPECT_EQ(c.list, 2);
  EXPECT_EQ(c.firstPageOnly, 1);
  EXPECT_EQ(page2[2], (model::WatermarkValues{45, 0, 0, 0, 100, 30, 0}));  // TAB defaults, not WM2's
  EXPECT_EQ(page2[1], kA);
  EXPECT_EQ(names.NameAt(2), "B");  // the name comes from the library, not TAB2's MSG

  WatermarkTable page1{};
  watermark::FillLibrary(ini.path(), names, page1);
  // The file has no TAB1, so page 1 gets choice 0 and its row 2 keeps the library's values. Each
  // page has its own table, and TAB2's ANGLE=45 must not show here.
  EXPECT_EQ(watermark::LayTabOver(ini.path(), 1, names.Count() - 1, page1).list, 0);
  EXPECT_EQ(page1[2], kB);
}

TEST(LibraryTableOverlay, ListZeroOrOutsideTheLibraryLaysNothingOver) {
  struct Case {
    const char* list;
    int expected;
  };
  // With two entries only 1 and 2 can be chosen, and 3 is the first value outside. 65538 is 65536
  // + 2: cut to 16 bits it would pass as entry 2, so the range has to be checked on the full
  // number.
  const Case cases[] = {{"0", 0},   {"2", 2},  {"3", 0},      {"254", 0},
                        {"300", 0}, {"-1", 0}, {"-40000", 0}, {"65538", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    TempIni ini;
    ini.Write(Section("WM1", "MSG=A\r\n" + Values(kA)) + Section("WM2", "MSG=B\r\n" + Values(kB)) +
              Section("TAB3", std::string("LIST=") + c.list + "\r\nANGLE=45\r\nFONT=9"));
    VectorNames names;
    WatermarkTable rows{};
    watermark::FillLibrary(ini.path(), names, rows);
    const WatermarkTable before = rows;
    EXPECT_EQ(watermark::LayTabOver(ini.path(), 3, names.Count() - 1, rows).list, c.expected);
    // A refused LIST must leave the whole table alone, although TAB3 also holds ANGLE=45 and
    // FONT=9. For LIST=2 the rows do change, so they are not compared.
    if (c.expected == 0) {
      EXPECT_EQ(rows, before);
    }
  }
}

TEST(LibraryTableRemove, RowsBehindMoveDownAndOutsidePositionsDoNothing) {
  WatermarkTable rows{};
  for (int i = 1; i <= 4; ++i) rows[i].angle = std::int16_t(i * 10);
  WatermarkTable removed = rows;
  // The 5 counts "<None>" too. Removing position 2 copies row 3 (30) to row 2 and row 4 (40) to
  // row 3; the last row is not cleared.
  watermark::RemoveEntryRows(removed, 5, 2);  // list holds positions 0..4
  EXPECT_EQ(removed[1].angle, 10);
  EXPECT_EQ(removed[2].angle, 30);
  EXPECT_EQ(removed[3].angle, 40);
  EXPECT_EQ(removed[4].angle, 40);  // no longer in use

  // Position 0 is "<None>", which cannot be removed; 5 is the first position behind the list.
  for (int position : {0, 5, 9, -1}) {
    WatermarkTable same = rows;
    watermark::RemoveEntryRows(same, 5, position);
    EXPECT_EQ(same, rows) << position;
  }
  WatermarkTable full{};
  // Each row carries its own index in x, so after the move the value tells which row it came from:
  // row 253 must hold 254, and the last row keeps its own 254 because nothing lies behind it.
  for (int i = 0; i < model::kLibraryPositions; ++i) full[i].x = std::int16_t(i);
  watermark::RemoveEntryRows(full, 400, 1);  // a count past the table stays inside it
  EXPECT_EQ(full[253].x, 254);
  EXPECT_EQ(full[254].x, 254);
}

TEST(LibraryTableTab, NoneIsWrittenWithZerosAndNegativeValuesComeBack) {
  TempIni ini;
  VectorNames names({"<None>", "A"});
  WatermarkTable rows{};
  rows[1] = {-30, -150, 150, 65, 600, 100, 1};
  // After the tab number come the first-page check and then the selected position: here check 1,
  // position 0.
  watermark::WriteTab(ini.path(), 4, 1, 0, names, rows);
  EXPECT_EQ(ini.Int("TAB4", "ONLYPAGECHECK"), 1);
  EXPECT_EQ(ini.Int("TAB4", "LIST"), 0);
  EXPECT_EQ(ini.Str("TAB4", "MSG"), "<None>");
  for (const char* key : {"ANGLE", "XRELPOS", "YRELPOS", "FONT", "FNTSZ", "FNTSHD", "OUTLINE"})
    EXPECT_EQ(ini.Int("TAB4", key), 0) << key;

  watermark::WriteTab(ini.path(), 4, 0, 1, names, rows);
  // Looks at the raw bytes because the sign must be in the file itself; -30 written as an unsigned
  // 16-bit number would read 65506.
  EXPECT_NE(ini.Bytes().find("ANGLE=-30\r\n"), std::string::npos);
  EXPECT_EQ(ini.Str("TAB4", "MSG"), "A");
  WatermarkTable back{};
  watermark::FillLibrary(ini.path(), names, back);  // empty library: only <None>
  // The last position is given as 1 by hand: the fill above has cut names down to "<None>", so
  // names.Count() - 1 would be 0 and LIST=1 would be refused.
  EXPECT_EQ(watermark::LayTabOver(ini.path(), 4, 1, back).list, 1);
  EXPECT_EQ(back[1], rows[1]);
}

TEST(LibraryTableTab, NegativeSelectionWritesOnlyTheCheckAndOneBeyondTheListWritesNone) {
  TempIni ini;
  VectorNames names({"<None>", "A"});
  WatermarkTable rows{};
  rows[1].angle = 5;
  // This call has to come before the one with position 7, which does write LIST and would hide a
  // key written here by mistake.
  watermark::WriteTab(ini.path(), 5, 1, -1, names, rows);
  EXPECT_EQ(ini.Int("TAB5", "ONLYPAGECHECK"), 1);
  EXPECT_FALSE(ini.Has("TAB5", "LIST"));
  watermark::WriteTab(ini.path(), 5, 1, 7, names, rows);
  EXPECT_EQ(ini.Int("TAB5", "LIST"), 0);
  EXPECT_EQ(ini.Str("TAB5", "MSG"), "<None>");
}

// Library sections get only names and the fixed new-entry values, while the page's own values go
// to TAB1. So WM1 has ANGLE 0 and FNTSHD 60 although row 1 holds kA with 10 and 50.
TEST(LibraryTableExit, ThreeEntriesGetNamesAndNewEntryValuesTheRestAnEmptyName) {
  TempIni ini;
  ini.Write(Section("WM5", "MSG=old\r\nANGLE=9"));
  VectorNames names({"<None>", "A", wmtest::Cp("한글"), "C"});
  WatermarkTable rows{};
  rows[1] = kA;  // a page's values never reach the library sections
  watermark::WriteLibraryAndTab1(ini.path(), 0, 1, names, rows);
  const std::string wanted[] = {"A", wmtest::Cp("한글"), "C"};
  for (int i = 1; i <= 3; ++i) {
    const std::string s = settings::LibrarySection(i);
    EXPECT_EQ(ini.Str(s, "MSG"), wanted[i - 1]);
    EXPECT_EQ(ini.Int(s, "ANGLE"), 0);
    EXPECT_EQ(ini.Int(s, "XRELPOS"), 0);
    EXPECT_EQ(ini.Int(s, "YRELPOS"), 0);
    EXPECT_EQ(ini.Int(s, "FONT"), 0);
    EXPECT_EQ(ini.Int(s, "FNTSZ"), 60);
    EXPECT_EQ(ini.Int(s, "FNTSHD"), 60);
    EXPECT_EQ(ini.Int(s, "OUTLINE"), 0);
  }
  // An empty MSG is what takes a section out of the library, since filling skips it. Without this
  // pass WM5's "old" would return as an entry at the next fill.
  for (int i = 4; i <= 254; ++i) EXPECT_EQ(ini.Str(settings::LibrarySection(i), "MSG"), "") << i;
  EXPECT_EQ(ini.Int("WM5", "ANGLE"), 9);  // the section's other keys stay
  // TAB1 carries the page's own values of its entry.
  EXPECT_EQ(ini.Int("TAB1", "LIST"), 1);
  EXPECT_EQ(ini.Str("TAB1", "MSG"), "A");
  EXPECT_EQ(ini.Int("TAB1", "ANGLE"), kA.angle);
  EXPECT_EQ(ini.Int("TAB1", "FNTSHD"), kA.shade);
}

TEST(LibraryTableExit, NewFileLayoutIsLibraryThenTab1ThenTheEmptiedSections) {
  TempIni ini;
  VectorNames names({"<None>", "A", "B"});
  WatermarkTable rows{};
  watermark::WriteLibraryAndTab1(ini.path(), 0, 0, names, rows);
  const std::vector<std::string> order = ini.SectionOrder();
  // 254 library sections and TAB1 make 255. It is an ASSERT because the lines below index up to
  // 254. With two names, TAB1 lands at index 2, and from WM3 on a section's index equals its
  // number.
  ASSERT_EQ(order.size(), 255u);
  EXPECT_EQ(order[0], "WM1");
  EXPECT_EQ(order[1], "WM2");
  EXPECT_EQ(order[2], "TAB1");
  EXPECT_EQ(order[3], "WM3");
  EXPECT_EQ(order[254], "WM254");
}

// Saving keeps each name in the section of its position, gap included, so C goes to WM3. The next
// fill closes the gap and C moves to position 2, while TAB1 still says LIST=3.
TEST(LibraryTableExit, EmptyNameIsSavedAloneAndLaterEntriesMoveUp) {
  TempIni ini;
  VectorNames names({"<None>", "A", "", "C"});
  WatermarkTable rows{};
  rows[3] = kB;
  watermark::WriteLibraryAndTab1(ini.path(), 0, 3, names, rows);
  EXPECT_EQ(ini.Str("WM2", "MSG"), "");
  EXPECT_FALSE(ini.Has("WM2", "ANGLE"));
  EXPECT_EQ(ini.Str("WM3", "MSG"), "C");
  VectorNames next;
  WatermarkTable again{};
  watermark::FillLibrary(ini.path(), next, again);
  EXPECT_EQ(next.names, (std::vector<std::string>{"<None>", "A", "C"}));
  // LIST=3 now lies past the library: taken as "<None>".
  EXPECT_EQ(watermark::LayTabOver(ini.path(), 1, next.Count() - 1, again).list, 0);
}

// Font rows are held to 0..65 and shade indexes to 0..10, with a shade index standing for whole
// tens of percent: 65 gives 6, and 250 gives 10.
TEST(LibraryTableIndexes, FontAndShadeValuesAreHeldInsideTheirTables) {
  struct Case {
    int value, fontRow, shadeIndex, colourForPercent;
  };
  // The last column differs from the shade index only at exactly 0, which takes colour 1; 5 and -1
  // both give colour 0. Do not merge the two lookups.
  const Case cases[] = {{0, 0, 0, 1},   {5, 5, 0, 0},       {10, 10, 1, 1},    {65, 65, 6, 6},
                        {66, 65, 6, 6}, {100, 65, 10, 10},  {250, 65, 10, 10}, {-1, 0, 0, 0},
                        {-20, 0, 0, 0}, {32767, 65, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(watermark::FontRowIndex(c.value), c.fontRow);
    EXPECT_EQ(watermark::ShadeIndexOf(c.value), c.shadeIndex);
    EXPECT_EQ(watermark::ShadeColourIndexForPercent(c.value), c.colourForPercent);
  }
  // The lookup by index has the same exception: 0 gives colour 1, while -1 is held to 0 and 11 to
  // 10.
  EXPECT_EQ(watermark::ShadeColourIndexForIndex(0), 1);
  EXPECT_EQ(watermark::ShadeColourIndexForIndex(3), 3);
  EXPECT_EQ(watermark::ShadeColourIndexForIndex(-1), 0);
  EXPECT_EQ(watermark::ShadeColourIndexForIndex(11), 10);
  // Size 60 and shade 60 belong to a newly made entry. Keys absent from a file are read as 100 and
  // 30 instead, so the two sets of defaults must stay apart.
  EXPECT_EQ(watermark::NewEntryRow(), (model::WatermarkValues{0, 0, 0, 0, 60, 60, 0}));
}

}  // namespace
