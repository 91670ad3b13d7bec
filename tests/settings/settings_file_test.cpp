// The settings file: records, LAYOUT and TABk helpers, and the
// library reader and writer, with the documented edge cases.
#include "settings/settings_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/profile_store.h"
#include "settings/settings_test_util.h"

namespace {

using settings::LayoutSettings;
using settings::ReadLibrary;
using settings::TabSettings;
using settings::WatermarkSettings;
using settings::WriteLibrary;
using settings_test::ReadBytes;
using settings_test::WriteBytes;

// Checks the settings helpers against real files: a test either writes raw bytes and reads them
// through the helpers, or writes through the helpers and compares the bytes or a fresh read. Each
// test gets its own temporary folder, in which the settings file does not exist until something
// writes it. The profile store keeps a cache that outlives a single call, so it is dropped before
// and after each test to keep one test's data out of the next.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    settings::DropProfileCache();
  }
  void TearDown() override { settings::DropProfileCache(); }

  // Goes through ReadLibrary, so sections with an empty MSG are left out and the names come in
  // section order, as the reader trims them.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const WatermarkSettings& w : ReadLibrary(ini)) names.push_back(w.MSG);
    return names;
  }

  settings_test::TempDir dir;
  // Must stay declared after `dir`: members are initialised in declaration order, and this one
  // calls dir.File.
  std::string ini = dir.File("varini");
};

// The arguments follow the order of the keys in a section: ANGLE, XRELPOS, YRELPOS, FONT, FNTSZ,
// FNTSHD, OUTLINE. The casts let callers pass plain ints for the 16-bit fields.
WatermarkSettings Entry(std::string name, int angle, int x, int y, int font, int size, int shade,
                        int outline) {
  WatermarkSettings w;
  w.MSG = std::move(name);
  w.values.angle = static_cast<std::int16_t>(angle);
  w.values.x = static_cast<std::int16_t>(x);
  w.values.y = static_cast<std::int16_t>(y);
  w.values.font = static_cast<std::int16_t>(font);
  w.values.size = static_cast<std::int16_t>(size);
  w.values.shade = static_cast<std::int16_t>(shade);
  w.values.outline = static_cast<std::int16_t>(outline);
  return w;
}

TEST(SettingsRecords, DefaultsAndTheTwoSetsOfWatermarkValues) {
  const LayoutSettings l;
  EXPECT_EQ(l.PAGECOUNT, 0);
  EXPECT_EQ(l.BINDSIZE, 0);
  for (int c : l.WMCHK) EXPECT_EQ(c, 0);
  // The 16-bit widths are part of the contract: SixteenBitFieldsKeepTheLow16Bits depends on values
  // wrapping at 65536.
  static_assert(sizeof(l.BINDSIZE) == 2 && sizeof(WatermarkSettings{}.values.angle) == 2);
  static_assert(std::tuple_size_v<decltype(l.WMCHK)> == 5);

  // A key missing from a file gives size 100 and shade 30, while an entry newly made in the
  // program starts at 60 and 60. The two sets must not be merged.
  EXPECT_EQ(WatermarkSettings{}, Entry("", 0, 0, 0, 0, 100, 30, 0));  // absent keys
  EXPECT_EQ(settings::NewLibraryEntry("N"), Entry("N", 0, 0, 0, 0, 60, 60, 0));
  EXPECT_EQ(settings::NoneEntry(), Entry("<None>", 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(settings::LibrarySection(254), "WM254");
  EXPECT_EQ(settings::TabSection(3), "TAB3");
}

TEST_F(SettingsFileTest, WriteLibraryWithNoEntriesEmptiesAll254Sections) {
  WriteBytes(ini, "[WM1]\r\nMSG=A\r\nANGLE=5\r\n[WM254]\r\nMSG=Z\r\n");
  WriteLibrary(ini, {});
  EXPECT_TRUE(ReadLibrary(ini).empty());
  // WM1 and WM254 had names before, so these two show the clearing at both ends of the range; an
  // absent key reads as "" as well.
  for (int i : {1, 2, 100, 254}) {
    EXPECT_EQ(settings::GetProfileString(settings::LibrarySection(i), "MSG", ini), "");
  }
  EXPECT_EQ(settings::GetProfileInt("WM1", "ANGLE", 0, ini), 5);  // nothing is deleted
  EXPECT_EQ(settings::GetProfileString("WM255", "MSG", ini), "");
}

struct PageCountRow {
  const char* value;
  int expected;
};

TEST_F(SettingsFileTest, LayoutReadsEveryKeyWithDefaultZero) {
  // Empty and non-numeric text both give 0, but -1 is kept, so a caller can get a negative page
  // count.
  const PageCountRow rows[] = {{"0", 0}, {"3", 3}, {"7", 7}, {"", 0}, {"x", 0}, {"-1", -1}};
  for (const PageCountRow& r : rows) {
    settings::DropProfileCache();
    WriteBytes(ini, std::string("[LAYOUT]\r\nPAGECOUNT=") + r.value + "\r\n");
    EXPECT_EQ(settings::ReadLayoutSettings(ini).PAGECOUNT, r.expected) << r.value;
  }
  // The lower-case [layout] and wm4chk are deliberate: section and key names match in either case.
  WriteBytes(ini,
             "[layout]\nPAGECOUNT=3\nSOURCEPAPER=16\nBORDER=2\nLINE=1\nBINDCHK=1\nBINDSIZE=44\n"
             "BINDDIR=1\nWM1CHK=1\nWM2CHK=0\nWM3CHK=1\nwm4chk=1\nWM5CHK=1\n");
  settings::DropProfileCache();
  LayoutSettings expected;
  expected.PAGECOUNT = 3;
  expected.SOURCEPAPER = 16;
  expected.BORDER = 2;
  expected.LINE = 1;
  expected.BINDCHK = 1;
  expected.BINDSIZE = 44;
  expected.BINDDIR = 1;
  expected.WMCHK = {1, 0, 1, 1, 1};
  EXPECT_EQ(settings::ReadLayoutSettings(ini), expected);

  expected.PAGECOUNT = 7;
  expected.BINDSIZE = -5;
  settings::WriteLayoutSettings(ini, expected);
  // The writer changes values where they stand. The spelling of the names, the LF line ends and
  // the key order survive, and only PAGECOUNT and BINDSIZE differ from the text above.
  EXPECT_EQ(ReadBytes(ini),
            "[layout]\nPAGECOUNT=7\nSOURCEPAPER=16\nBORDER=2\nLINE=1\nBINDCHK=1\nBINDSIZE=-5\n"
            "BINDDIR=1\nWM1CHK=1\nWM2CHK=0\nWM3CHK=1\nwm4chk=1\nWM5CHK=1\n");
  // Without this the read could be answered from memory and would not prove what is on disk.
  settings::DropProfileCache();
  EXPECT_EQ(settings::ReadLayoutSettings(ini), expected);
}

TEST_F(SettingsFileTest, SixteenBitFieldsKeepTheLow16Bits) {
  WriteBytes(ini,
             "[LAYOUT]\nBINDSIZE=70000\n[WM1]\nMSG=A\nANGLE=-32769\nFNTSZ=65536\nFNTSHD=32768\n");
  // 70000 - 65536 = 4464. In the same way -32769 + 65536 = 32767, 65536 becomes 0, and 32768 -
  // 65536 = -32768. Values wrap and are not clamped.
  EXPECT_EQ(settings::ReadLayoutSettings(ini).BINDSIZE, 4464);
  const auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 1u);
  EXPECT_EQ(lib[0].values.angle, 32767);
  EXPECT_EQ(lib[0].values.size, 0);
  EXPECT_EQ(lib[0].values.shade, -32768);
}

// Files from other machines and editors: CR line ends, a stray CR amid LF
// lines, numbers past 32 bits; the records get what the platform reads.
TEST_F(SettingsFileTest, LineEndsAndNumbersOfOtherEditorsReachTheRecords) {
  WriteBytes(ini, "[LAYOUT]\rPAGECOUNT=3\r[WM1]\rMSG=Draft\r");
  EXPECT_EQ(settings::ReadLayoutSettings(ini).PAGECOUNT, 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Draft"}));

  // The new text arrives by rename and the cache is not dropped, so the next read has to notice
  // the replaced file by itself.
  WriteBytes(
      ini + ".new",
      "[LAYOUT]\nBINDSIZE=4294967336\n[WM1]\nMSG=Draft\rANGLE=4294967251\nFNTSZ=4294967296\n");
  ASSERT_EQ(std::rename((ini + ".new").c_str(), ini.c_str()), 0);
  // Numbers wrap at 32 bits first: 4294967336 - 4294967296 = 40.
  EXPECT_EQ(settings::ReadLayoutSettings(ini).BINDSIZE, 40);
  const auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 1u);
  // The CR after Draft ends that line, so ANGLE is a key of its own: 4294967251 - 4294967296 =
  // -45. FNTSZ wraps to 0, which counts as a present value and does not fall back to 100; the
  // absent FNTSHD does give 30.
  EXPECT_EQ(lib[0], Entry("Draft", -45, 0, 0, 0, 0, 30, 0));
}

TEST_F(SettingsFileTest, NegativeValuesComeBackNegative) {
  WriteBytes(ini,
             "[WM1]\r\nMSG=A\r\nANGLE=-45\r\nXRELPOS=-150\r\nYRELPOS=-1\r\n"
             "[TAB2]\r\nLIST=1\r\nANGLE=-90\r\nXRELPOS=-150\r\nYRELPOS=-150\r\n");
  const auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 1u);
  EXPECT_EQ(lib[0], Entry("A", -45, -150, -1, 0, 100, 30, 0));
  // A tab's values come from its own section even when LIST names a library entry: ANGLE is -90
  // from TAB2, not -45 from WM1.
  const TabSettings tab = settings::ReadTabSettings(ini, 2);
  EXPECT_EQ(tab.LIST, 1);
  EXPECT_EQ(tab.entry.values.angle, -90);
  EXPECT_EQ(tab.entry.values.x, -150);
  EXPECT_EQ(tab.entry.values.y, -150);
  EXPECT_EQ(tab.entry.values.size, 100);  // absent: the library defaults
  EXPECT_EQ(tab.entry.values.shade, 30);
}

TEST_F(SettingsFileTest, AGapIsSkippedAndTheNextWriteClosesIt) {
  WriteBytes(ini,
             "[WM1]\r\nMSG=A\r\nFONT=1\r\n"
             "[WM2]\r\nMSG=\r\nFONT=2\r\n"
             "[WM3]\r\nMSG=B\r\nANGLE=10\r\nXRELPOS=20\r\nYRELPOS=30\r\nFONT=3\r\nFNTSZ=40\r\n"
             "FNTSHD=50\r\nOUTLINE=1\r\n");
  // WM2 has a FONT but no name, so it is skipped. From here on an entry's index in the vector no
  // longer tells its section number.
  auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib[0], Entry("A", 0, 0, 0, 1, 100, 30, 0));
  EXPECT_EQ(lib[1], Entry("B", 10, 20, 30, 3, 40, 50, 1));  // B's values from WM3, at row 2

  // Entries are written to consecutive sections from WM1, so B moves from WM3 to WM2 and its
  // FONT=3 replaces the 2 there. WM3 then only has its MSG emptied, which is enough to hide it
  // from the reader.
  WriteLibrary(ini, lib);
  EXPECT_EQ(settings::GetProfileString("WM2", "MSG", ini), "B");
  EXPECT_EQ(settings::GetProfileInt("WM2", "FONT", 0, ini), 3);
  EXPECT_EQ(settings::GetProfileString("WM3", "MSG", ini), "");
  EXPECT_EQ(settings::GetProfileInt("WM3", "FONT", 0, ini), 3);  // kept, never deleted
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SettingsFileTest, AnUnnamedEntryIsWrittenAsAnEmptyMsgOnlyAndDropsOut) {
  WriteLibrary(ini, {Entry("A", 1, 2, 3, 4, 5, 6, 1), Entry("", 7, 7, 7, 7, 7, 7, 1),
                     Entry("C", -1, -2, -3, 4, 5, 6, 0)});
  const std::string text = ReadBytes(ini);
  // The match runs from WM1 into WM3, so it also shows that none of the unnamed entry's 7s were
  // written under WM2. The section still takes up a number, which is why C lands in WM3.
  EXPECT_NE(text.find("[WM1]\r\nMSG=A\r\nANGLE=1\r\nXRELPOS=2\r\nYRELPOS=3\r\nFONT=4\r\nFNTSZ=5\r\n"
                      "FNTSHD=6\r\nOUTLINE=1\r\n\r\n[WM2]\r\nMSG=\r\n\r\n[WM3]\r\nMSG=C\r\n"),
            std::string::npos);
  const auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib[0].MSG, "A");
  EXPECT_EQ(lib[1], Entry("C", -1, -2, -3, 4, 5, 6, 0));  // takes the next lower position
}

TEST_F(SettingsFileTest, DeletingAnEntryBeforeATabsChoiceRenumbers) {
  WriteLibrary(ini, {settings::NewLibraryEntry("A"), settings::NewLibraryEntry("B"),
                     settings::NewLibraryEntry("C")});
  TabSettings tab3;
  tab3.LIST = 3;
  tab3.entry = settings::NewLibraryEntry("C");
  settings::WriteTabSettings(ini, 3, tab3);

  // Removing B moves C from section 3 to 2, but WriteLibrary does not touch the tab sections. TAB3
  // keeps LIST=3, now an emptied section, until its own write corrects it.
  WriteLibrary(ini, {settings::NewLibraryEntry("A"), settings::NewLibraryEntry("C")});  // Exit
  EXPECT_EQ(settings::GetProfileString("WM1", "MSG", ini), "A");
  EXPECT_EQ(settings::GetProfileString("WM2", "MSG", ini), "C");
  EXPECT_EQ(settings::GetProfileString("WM3", "MSG", ini), "");
  EXPECT_EQ(settings::ReadTabSettings(ini, 3).LIST, 3);  // old LIST until program end
  tab3.LIST = 2;
  settings::WriteTabSettings(ini, 3, tab3);
  EXPECT_EQ(settings::ReadTabSettings(ini, 3).LIST, 2);
}

TEST_F(SettingsFileTest, AfterANormalExitNamedEntriesHoldTheNewEntryValues) {
  WriteLibrary(ini, {Entry("A", 45, 10, 10, 3, 200, 90, 1)});
  // The second write replaces all seven values and merges nothing: size goes from 200 to 60, shade
  // from 90 to 60, and angle, position, font and outline go back to 0.
  WriteLibrary(ini, {settings::NewLibraryEntry("A")});
  EXPECT_EQ(ReadLibrary(ini), (std::vector<WatermarkSettings>{Entry("A", 0, 0, 0, 0, 60, 60, 0)}));
}

TEST_F(SettingsFileTest, NamesComeBackWithoutBlanksAndQuotesAndAtMost249Bytes) {
  // The limit counts bytes, not characters. In code page 949 a pair of 0xB0 bytes is one
  // character, so a cut at 249, an odd number, ends in half of one.
  const std::string long_name(300, '\xB0');
  WriteLibrary(ini, {settings::NewLibraryEntry("  padded  "), settings::NewLibraryEntry("'q'"),
                     settings::NewLibraryEntry(long_name)});
  EXPECT_NE(ReadBytes(ini).find("MSG=  padded  \r\n"), std::string::npos);  // written as typed
  EXPECT_EQ(Names(), (std::vector<std::string>{"padded", "q", long_name.substr(0, 249)}));
}

// The library dialog's Exit writes the library once per page: a name typed
// with a leading blank is written once as typed, not one blank more each time.
TEST_F(SettingsFileTest, ANameWithLeadingBlanksIsWrittenOnceAsTyped) {
  for (int page = 1; page <= 5; ++page) WriteLibrary(ini, {settings::NewLibraryEntry(" A")});
  const std::string text = ReadBytes(ini);
  EXPECT_NE(text.find("[WM1]\r\nMSG= A\r\n"), std::string::npos) << text.substr(0, 40);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  // The counter also holds the writes made above, so only the difference from this snapshot says
  // anything about the next call.
  const auto s0 = settings::GetProfileStats();
  // The stored " A" reads back as "A", so writing "A" counts as no change and causes no write. The
  // clearing of the unused sections must cause none either, as their names already read as empty.
  WriteLibrary(ini, {settings::NewLibraryEntry("A")});  // what the pages read back
  EXPECT_EQ(settings::GetProfileStats().writes - s0.writes, 0u);
}

TEST_F(SettingsFileTest, AFullLibraryAndNoMore) {
  std::vector<WatermarkSettings> entries;
  // One more than the 254 sections there are; the last entry, N255, is dropped without an error.
  for (int i = 1; i <= 255; ++i)
    entries.push_back(settings::NewLibraryEntry("N" + std::to_string(i)));
  WriteLibrary(ini, entries);
  const auto lib = ReadLibrary(ini);
  ASSERT_EQ(lib.size(), 254u);
  EXPECT_EQ(lib.back().MSG, "N254");
  EXPECT_EQ(settings::GetProfileString("WM255", "MSG", ini), "");
}

TEST_F(SettingsFileTest, TabSectionsReadAndWriteInKeyOrder) {
  TabSettings t;
  t.ONLYPAGECHECK = 1;
  t.LIST = 2;
  t.entry = Entry("Secret", -30, 5, -5, 65, 600, 100, 1);
  settings::WriteTabSettings(ini, 4, t);
  EXPECT_EQ(ReadBytes(ini),
            "[TAB4]\r\nONLYPAGECHECK=1\r\nLIST=2\r\nMSG=Secret\r\nANGLE=-30\r\nXRELPOS=5\r\n"
            "YRELPOS=-5\r\nFONT=65\r\nFNTSZ=600\r\nFNTSHD=100\r\nOUTLINE=1\r\n");
  TabSettings expected = t;
  expected.entry.MSG.clear();  // MSG is not read
  EXPECT_EQ(settings::ReadTabSettings(ini, 4), expected);
  EXPECT_EQ(settings::ReadTabOnlyPageCheck(ini, 4), 1);

  // With LIST at -1 the rest of the section is left alone: TAB4 keeps its old LIST=2 and the entry
  // values, and the new TAB5 gets a single key.
  TabSettings no_selection;
  no_selection.ONLYPAGECHECK = 0;
  no_selection.LIST = -1;  // only ONLYPAGECHECK is written
  settings::WriteTabSettings(ini, 4, no_selection);
  settings::WriteTabSettings(ini, 5, no_selection);
  EXPECT_EQ(ReadBytes(ini),
            "[TAB4]\r\nONLYPAGECHECK=0\r\nLIST=2\r\nMSG=Secret\r\nANGLE=-30\r\nXRELPOS=5\r\n"
            "YRELPOS=-5\r\nFONT=65\r\nFNTSZ=600\r\nFNTSHD=100\r\nOUTLINE=1\r\n"
            "\r\n[TAB5]\r\nONLYPAGECHECK=0\r\n");
}

TEST_F(SettingsFileTest, AReaderIgnoresEveryKeyAfterListZero) {
  WriteBytes(ini, "[TAB1]\nONLYPAGECHECK=1\nLIST=0\nMSG=<None>\nANGLE=45\nFNTSZ=7\n");
  // Apart from ONLYPAGECHECK this is a default record, so the ANGLE=45 and FNTSZ=7 in the file
  // must not show up in the result.
  TabSettings expected;
  expected.ONLYPAGECHECK = 1;
  EXPECT_EQ(settings::ReadTabSettings(ini, 1), expected);
}

// What ReadLibrary must give, as documented, one profile call per key.
std::vector<WatermarkSettings> ReadLibraryKeyByKey(const std::string& ini) {
  std::vector<WatermarkSettings> lib;
  for (int i = 1; i <= 254; ++i) {
    const std::string s = "WM" + std::to_string(i);
    std::string name = settings::GetProfileString(s, "MSG", ini);
    if (name.empty()) continue;
    // Takes the default only for what GetProfileInt treats as absent, then narrows to 16 bits as
    // the records do.
    auto v = [&](const char* key, int def) {
      return static_cast<std::int16_t>(settings::GetProfileInt(s, key, def, ini));
    };
    lib.push_back({name, v("ANGLE", 0), v("XRELPOS", 0), v("YRELPOS", 0), v("FONT", 0),
                   v("FNTSZ", 100), v("FNTSHD", 30), v("OUTLINE", 0)});
  }
  return lib;
}

TEST_F(SettingsFileTest, ReadLibraryGivesWhatKeyByKeyReadsGiveOnAnOddFile) {
  // The first of two equal names wins, for sections ([wm2] over [WM2]) and for keys (ANGLE 5 over
  // 6). An empty FNTSZ gives the default 100, "20 %" gives 20, and the quotes around -7 are
  // dropped. Blanks around the WM3 section name, its MSG key and the value are ignored.
  WriteBytes(ini,
             "[wm2]\nOutline=1\nmsg='Two'\nFONT=x\n"
             "[WM1]\nANGLE=5\nMSG=One\nANGLE=6\nFNTSZ=\n"
             "[WM2]\nMSG=Shadowed\n"
             "[ WM3 ]\n MSG = Three \nFNTSHD=20 % \nXRELPOS=\"-7\"\n"
             "[WM9]\nMSG=Nine\n"
             "[WM10]\nMSG=\n");
  const auto lib = ReadLibrary(ini);
  EXPECT_EQ(lib, ReadLibraryKeyByKey(ini));
  ASSERT_EQ(lib.size(), 4u);
  EXPECT_EQ(lib[0], Entry("One", 5, 0, 0, 0, 100, 30, 0));
  // The result follows section numbers, not the file, where [wm2] stands before [WM1].
  EXPECT_EQ(lib[1], Entry("Two", 0, 0, 0, 0, 100, 30, 1));
  EXPECT_EQ(lib[2], Entry("Three", 0, -7, 0, 0, 100, 20, 0));
  EXPECT_EQ(lib[3].MSG, "Nine");
}

TEST_F(SettingsFileTest, ReadLibrarySeesEveryWriteAndEveryChangeOnDisk) {
  WriteLibrary(ini, {settings::NewLibraryEntry("A")});
  EXPECT_EQ(ReadLibrary(ini)[0].values.size, 60);
  settings::WriteProfileString("WM1", "FNTSZ", "61", ini);
  EXPECT_EQ(ReadLibrary(ini)[0].values.size, 61);
  {
    settings::ProfileGroup group(ini);
    settings::WriteProfileString("WM1", "FNTSZ", "62", ini);
    // The group is still open here, so the reader must already see a value written inside it.
    EXPECT_EQ(ReadLibrary(ini)[0].values.size, 62);
  }
  std::string text = ReadBytes(ini);
  // The replacement has the same length, so the file size stays the same and cannot be what
  // reveals the change.
  text.replace(text.find("FNTSZ=62"), 8, "FNTSZ=63");
  WriteBytes(ini + ".new", text);
  ASSERT_EQ(std::rename((ini + ".new").c_str(), ini.c_str()), 0);
  EXPECT_EQ(ReadLibrary(ini)[0].values.size, 63);
  // Reading another, nonexistent file in between must give an empty library, and must not disturb
  // what the next read of the first file returns.
  EXPECT_EQ(ReadLibrary(dir.File("other")), std::vector<WatermarkSettings>{});
  EXPECT_EQ(ReadLibrary(ini)[0].values.size, 63);
}

}  // namespace
