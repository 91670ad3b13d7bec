// The profile store on real files: the three operations, the cache, groups,
// atomic replacement and failed writes (permission checks run unprivileged).
#include "settings/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_test_util.h"
#include "support/utf16_bytes.h"

namespace {

using namespace std::string_literals;
using settings::GetProfileInt;
using settings::GetProfileStats;
using settings::GetProfileString;
using settings::ProfileGroup;
using settings::WriteProfileString;
using settings_test::ReadBytes;
using settings_test::StatOf;
using settings_test::WriteBytes;
using testsupport::Utf16Bytes;
using testsupport::Utf16File;

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    settings::DropProfileCache();
  }
  void TearDown() override { settings::DropProfileCache(); }

  settings_test::TempDir dir;
  std::string ini = dir.File("varini");
};

TEST_F(ProfileStoreTest, AbsentFileSectionOrKeyGiveTheDefault) {
  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 7, ini), 7);
  EXPECT_EQ(GetProfileString("LAYOUT", "PAGECOUNT", ini), "");
  WriteBytes(ini, "[LAYOUT]\r\nPAGECOUNT=3\r\n");
  EXPECT_EQ(GetProfileInt("TAB1", "LIST", -1, ini), -1);
  EXPECT_EQ(GetProfileInt("LAYOUT", "BORDER", 5, ini), 5);
  EXPECT_EQ(GetProfileString("LAYOUT", "BORDER", ini), "");
  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 5, ini), 3);
  EXPECT_FALSE(settings_test::Exists(dir.File("missing.ini")));
  EXPECT_EQ(GetProfileInt("A", "B", 4, dir.File("missing.ini")), 4);
  EXPECT_FALSE(settings_test::Exists(dir.File("missing.ini")));  // reading creates nothing
}

struct IntRow {
  const char* line;
  int def;
  int expected;
};

TEST_F(ProfileStoreTest, IntValuesByTheRulesOfGetPrivateProfileInt) {
  const IntRow rows[] = {
      {"V=3", 9, 3},
      {"V=-45", 9, -45},
      {"V=-150", 9, -150},
      {"V=  12  ", 9, 12},
      {"V=", 9, 9},
      {"V=   ", 9, 9},
      {"V=abc", 9, 0},
      {"V=7px", 9, 7},
      {"V=+8", 9, 8},
      {"V=\"-5\"", 9, -5},
      {"V=''", 9, 9},
      {"V=4294967296", 9, 0},  // the digits wrap to 32 bits
      {"V=4294967295", 9, -1},
      {"V=4294967251", 9, -45},
      {"V=99999999999", 9, 1215752191},
      {"V=-99999999999", 9, -1215752191},
      {"V=2147483647", 9, INT_MAX},
      {"  v  =  4", 9, 4},
  };
  for (const IntRow& r : rows) {
    settings::DropProfileCache();
    WriteBytes(ini, "[S]\r\n"s + r.line + "\r\n");
    EXPECT_EQ(GetProfileInt("S", "V", r.def, ini), r.expected) << r.line;
  }
}

TEST_F(ProfileStoreTest, StringValuesByTheRulesOfGetPrivateProfileString) {
  WriteBytes(ini, "[WM1]\nMSG=  'Draft'  \nQ=\"  two  \"\nLONG=" + std::string(400, 'n') +
                      "\nK=\xC8\xAE\xC0\xCE\n");
  EXPECT_EQ(GetProfileString("WM1", "MSG", ini), "Draft");
  EXPECT_EQ(GetProfileString("wm1", "q", ini), "  two  ");
  EXPECT_EQ(GetProfileString("WM1", "LONG", ini), std::string(249, 'n'));
  EXPECT_EQ(GetProfileString("WM1", "K", ini), "\xC8\xAE\xC0\xCE");
}

TEST_F(ProfileStoreTest, WriteCreatesFileSectionAndKeyAndEveryWriteIsReadBack) {
  EXPECT_TRUE(WriteProfileString("LAYOUT", "PAGECOUNT", "3", ini));
  EXPECT_EQ(ReadBytes(ini), "[LAYOUT]\r\nPAGECOUNT=3\r\n");
  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 3);
  EXPECT_TRUE(WriteProfileString("LAYOUT", "PAGECOUNT", "7", ini));
  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 7);
  EXPECT_TRUE(WriteProfileString("WM1", "MSG", "", ini));
  EXPECT_EQ(ReadBytes(ini), "[LAYOUT]\r\nPAGECOUNT=7\r\n\r\n[WM1]\r\nMSG=\r\n");
  EXPECT_EQ(GetProfileString("WM1", "MSG", ini), "");
  EXPECT_EQ(GetProfileInt("WM1", "MSG", 42, ini), 42);  // present but empty: the default
}

TEST_F(ProfileStoreTest, NewFileGetsTheUsualPermissions) {
  const mode_t old = ::umask(022);
  EXPECT_TRUE(WriteProfileString("A", "K", "1", ini));
  ::umask(old);
  EXPECT_EQ(StatOf(ini).st_mode & 07777, 0644u);
}

TEST_F(ProfileStoreTest, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteBytes(ini, "[A]\nK=1\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
  const ino_t before = StatOf(ini).st_ino;
  EXPECT_TRUE(WriteProfileString("A", "K", "2", ini));
  EXPECT_EQ(StatOf(ini).st_mode & 07777, 0640u);
  EXPECT_NE(StatOf(ini).st_ino, before);  // a new file renamed over the old one
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "varini");
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ProfileStoreTest, WritingThroughASymbolicLinkReplacesItsTarget) {
  const std::string target = dir.File("real.ini");
  WriteBytes(target, "[A]\nK=1\n");
  ASSERT_EQ(::symlink("real.ini", ini.c_str()), 0);
  EXPECT_TRUE(WriteProfileString("A", "K", "2", ini));
  struct stat lst;
  ASSERT_EQ(::lstat(ini.c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
  EXPECT_EQ(ReadBytes(target), "[A]\nK=2\n");
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 2);
}

TEST_F(ProfileStoreTest, AGroupChecksOnceAndWritesOnceAtItsEnd) {
  WriteBytes(ini, "[LAYOUT]\r\nPAGECOUNT=0\r\n");
  const std::string before = ReadBytes(ini);
  const ino_t inode = StatOf(ini).st_ino;
  const auto s0 = GetProfileStats();
  {
    ProfileGroup group(ini);
    for (int i = 0; i < 100; ++i) {
      WriteProfileString("LAYOUT", "PAGECOUNT", std::to_string(i), ini);
      EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", -1, ini), i);  // visible at once
      WriteProfileString("TAB" + std::to_string(i % 5 + 1), "LIST", std::to_string(i), ini);
    }
    {
      ProfileGroup nested(ini);  // nested groups add no check and no write
      WriteProfileString("LAYOUT", "LINE", "1", ini);
    }
    EXPECT_EQ(ReadBytes(ini), before);  // nothing on disk yet
    EXPECT_EQ(StatOf(ini).st_ino, inode);
  }
  const auto s1 = GetProfileStats();
  EXPECT_EQ(s1.disk_checks - s0.disk_checks, 1u);
  EXPECT_EQ(s1.writes - s0.writes, 1u);
  EXPECT_NE(StatOf(ini).st_ino, inode);
  const std::string after = ReadBytes(ini);
  EXPECT_NE(after.find("PAGECOUNT=99\r\nLINE=1\r\n"), std::string::npos);
  EXPECT_NE(after.find("[TAB5]\r\nLIST=99\r\n"), std::string::npos);
}

TEST_F(ProfileStoreTest, CallsOutsideAGroupCheckAndWriteForThemselves) {
  const auto s0 = GetProfileStats();
  WriteProfileString("A", "K", "1", ini);
  WriteProfileString("A", "L", "2", ini);
  GetProfileInt("A", "K", 0, ini);
  const auto s1 = GetProfileStats();
  EXPECT_EQ(s1.writes - s0.writes, 2u);
  EXPECT_EQ(s1.disk_checks - s0.disk_checks, 3u);
  EXPECT_EQ(s1.loads - s0.loads, 1u);  // our own writes need no re-read
}

TEST_F(ProfileStoreTest, AGroupThatChangesNothingWritesNothing) {
  WriteBytes(ini, "[A]\r\nK=1\r\n");
  const ino_t inode = StatOf(ini).st_ino;
  const auto s0 = GetProfileStats();
  {
    ProfileGroup group(ini);
    GetProfileInt("A", "K", 0, ini);
    WriteProfileString("A", "K", "1", ini);  // the value it already has
  }
  EXPECT_EQ(GetProfileStats().writes - s0.writes, 0u);
  EXPECT_EQ(StatOf(ini).st_ino, inode);
}

TEST_F(ProfileStoreTest, AFileChangedOnDiskBetweenGroupsIsReadAgain) {
  WriteBytes(ini, "[A]\nK=1\n");
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 1);

  // Same size, same inode, only the content and the modification time differ.
  WriteBytes(ini, "[A]\nK=2\n");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123}};
  ASSERT_EQ(::utimensat(AT_FDCWD, ini.c_str(), times, 0), 0);
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 2);

  // Same size and modification time to the second, a nanosecond apart.
  WriteBytes(ini, "[A]\nK=3\n");
  times[1] = {1'000'000'000, 124};
  ASSERT_EQ(::utimensat(AT_FDCWD, ini.c_str(), times, 0), 0);
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 3);

  // Replaced by an editor: a new inode with the same size and time.
  const std::string other = dir.File("other");
  WriteBytes(other, "[A]\nK=4\n");
  ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
  ASSERT_EQ(::rename(other.c_str(), ini.c_str()), 0);
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 4);

  // Deleted: defaults again, and the next write makes a new file.
  ASSERT_EQ(::unlink(ini.c_str()), 0);
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 0);
  EXPECT_TRUE(WriteProfileString("A", "K", "5", ini));
  EXPECT_EQ(ReadBytes(ini), "[A]\r\nK=5\r\n");
}

TEST_F(ProfileStoreTest, InsideAGroupTheDiskIsCheckedOnlyAtItsStart) {
  WriteBytes(ini, "[A]\nK=1\n");
  ProfileGroup group(ini);
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 1);
  WriteBytes(ini, "[A]\nK=22\n");
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 1);
}

TEST_F(ProfileStoreTest, HandEditedFileRoundTripKeepsEveryUnrelatedLine) {
  const std::string original =
      "\xEF\xBB\xBF; settings of varnel, edited by hand\r\n"
      "[LAYOUT]\r\n"
      "PageCount = 2\r\n"
      "  BORDER=1  ; box\r\n"
      "nonsense line\r\n"
      "\r\n"
      "[Unknown Section]\n"
      "Foo=Bar\n"
      "\n"
      "[WM1]\r\n"
      "MSG=\xEB\x8C\x80\xEC\x99\xB8\xEB\xB9\x84\r\n"  // 대외비 in UTF-8, as the mark says
      "ANGLE=-45\r\n"
      "ANGLE=12\r\n"
      "\t\r\n"
      "[wm1]\r\n"
      "MSG=Ignored\r\n"
      "[TAB1]\r\n"
      "LIST=1\r\n"
      "MSG=\0x\r\n"s
      "ONLYPAGECHECK=1";  // no final newline
  WriteBytes(ini, original);

  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 2);
  EXPECT_EQ(GetProfileInt("LAYOUT", "BORDER", 0, ini), 1);
  EXPECT_EQ(GetProfileString("WM1", "MSG", ini), "\xB4\xEB\xBF\xDC\xBA\xF1");
  EXPECT_EQ(GetProfileInt("WM1", "ANGLE", 0, ini), -45);
  EXPECT_EQ(GetProfileString("TAB1", "MSG", ini), "");
  EXPECT_EQ(GetProfileInt("TAB1", "ONLYPAGECHECK", 0, ini), 1);
  EXPECT_EQ(GetProfileString("Unknown Section", "foo", ini), "Bar");

  {
    ProfileGroup group(ini);
    WriteProfileString("LAYOUT", "PAGECOUNT", "3", ini);
    WriteProfileString("WM1", "ANGLE", "30", ini);
    WriteProfileString("WM1", "FNTSZ", "60", ini);
    WriteProfileString("TAB1", "ONLYPAGECHECK", "0", ini);
    WriteProfileString("TAB2", "LIST", "0", ini);
  }
  std::string expected = original;
  expected.replace(expected.find("PageCount = 2"), 13, "PageCount =3");
  expected.replace(expected.find("ANGLE=-45\r\n"), 11, "ANGLE=30\r\n");
  expected.insert(expected.find("ANGLE=12\r\n") + 10, "FNTSZ=60\r\n");
  expected.replace(expected.find("ONLYPAGECHECK=1"), 15, "ONLYPAGECHECK=0\r\n");
  expected += "\r\n[TAB2]\r\nLIST=0\r\n";
  EXPECT_EQ(ReadBytes(ini), expected);

  settings::DropProfileCache();  // and a fresh parse reads the same
  EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 3);
  EXPECT_EQ(GetProfileInt("WM1", "ANGLE", 0, ini), 30);
  EXPECT_EQ(GetProfileInt("WM1", "FNTSZ", 0, ini), 60);
  EXPECT_EQ(GetProfileString("wm1", "MSG", ini), "\xB4\xEB\xBF\xDC\xBA\xF1");
}

std::string Utf16Be(std::u16string_view text) {
  return Utf16Bytes(text, true);
}

const std::string kHangul = "\xB4\xEB\xBF\xDC\xBA\xF1";               // 대외비 in code page 949
const std::string kHangul8 = "\xEB\x8C\x80\xEC\x99\xB8\xEB\xB9\x84";  // 대외비 in UTF-8

// The same settings in each encoding a user's file can have: what the program
// reads, and the exact bytes after it changes one key and adds a section.
TEST_F(ProfileStoreTest, EachEncodingIsReadAndWrittenBackInItself) {
  struct Case {
    const char* name;
    std::string file;
    std::string wm1;      // WM1 MSG as read
    std::string wm3;      // WM3 MSG as read
    std::string written;  // after PAGECOUNT=5 and WM2 MSG = kHangul
  };
  const std::string bom8 = "\xEF\xBB\xBF", bom16 = "\xFF\xFE", bom16be = "\xFE\xFF";
  const Case cases[] = {
      {"code page 949",
       "[LAYOUT]\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=" + kHangul + "\r\n[WM3]\r\nMSG=x\r\n", kHangul,
       "x",
       "[LAYOUT]\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=" + kHangul +
           "\r\n[WM3]\r\nMSG=x\r\n\r\n[WM2]\r\nMSG=" + kHangul + "\r\n"},
      // UTF-8 without a mark: its bytes as they are, also those that are not code page 949.
      {"UTF-8", "[LAYOUT]\nPAGECOUNT=3\n[WM1]\nMSG=Caf\xC3\xA9\n[WM3]\nMSG=\xF0\x9F\x98\x80\n",
       "Caf\xC3\xA9", "\xF0\x9F\x98\x80",
       "[LAYOUT]\nPAGECOUNT=5\n[WM1]\nMSG=Caf\xC3\xA9\n[WM3]\nMSG=\xF0\x9F\x98\x80\n\n[WM2]\nMSG=" +
           kHangul + "\n"},
      // A mark makes it Unicode: given as code page 949, "?" for what that
      // cannot hold (é, an emoji), written in UTF-8 with the mark, the lines
      // nobody wrote with their own bytes.
      {"UTF-8 with mark",
       bom8 + "[LAYOUT]\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=" + kHangul8 +
           "\r\n[WM3]\r\nMSG=Caf\xC3\xA9\xF0\x9F\x98\x80\r\n",
       kHangul, "Caf??",
       bom8 + "[LAYOUT]\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=" + kHangul8 +
           "\r\n[WM3]\r\nMSG=Caf\xC3\xA9\xF0\x9F\x98\x80\r\n\r\n[WM2]\r\nMSG=" + kHangul8 + "\r\n"},
      // Ill-formed UTF-8 after the mark: each maximal ill-formed piece is one
      // U+FFFD, so one "?": code page 949 bytes, an overlong "/", a surrogate,
      // a character cut short before another one and at the line end.
      {"UTF-8 with mark, ill-formed",
       bom8 + "[LAYOUT]\nPAGECOUNT=3\n[WM1]\nMSG=" + kHangul +
           "\n[WM3]\nMSG=a\xC0\xAF"
           "b\xED\xA0\x80"
           "c\xE2\x82"
           "d\xF0\x9F\x98",
       "????", "a??b???c?d?",
       bom8 + "[LAYOUT]\nPAGECOUNT=5\n[WM1]\nMSG=" + kHangul +
           "\n[WM3]\nMSG=a\xC0\xAF"
           "b\xED\xA0\x80"
           "c\xE2\x82"
           "d\xF0\x9F\x98\n\n[WM2]\nMSG=" +
           kHangul8 + "\n"},
      // UTF-16LE: given as code page 949, "?" for what it cannot hold (one per
      // character, also for a surrogate pair or a lone surrogate); written in
      // UTF-16LE, the lines nobody wrote with their own code units.
      {"UTF-16LE",
       bom16 +
           Utf16Bytes(
               u"[LAYOUT]\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=대외비\r\n[WM3]\r\nMSG=Büro😀\xD800!\r\n"),
       kHangul,
       "B?ro?"
       "?!",
       bom16 +
           Utf16Bytes(
               u"[LAYOUT]\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=대외비\r\n[WM3]\r\nMSG=Büro😀\xD800!\r\n"
               u"\r\n[WM2]\r\nMSG=대외비\r\n")},
      {"UTF-16LE, CR and LF, no last line end",
       bom16 + Utf16Bytes(u"[LAYOUT]\rPAGECOUNT=3\n[WM1]\rMSG=대외비"), kHangul, "",
       bom16 + Utf16Bytes(u"[LAYOUT]\rPAGECOUNT=5\n[WM1]\rMSG=대외비\r\r[WM2]\rMSG=대외비\r")},
      // UTF-16BE likewise, in its own byte order.
      {"UTF-16BE",
       bom16be +
           Utf16Be(
               u"[LAYOUT]\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=대외비\r\n[WM3]\r\nMSG=Büro😀\xD800!\r\n"),
       kHangul,
       "B?ro?"
       "?!",
       bom16be + Utf16Be(u"[LAYOUT]\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=대외비\r\n[WM3]\r\nMSG=Büro😀"
                         u"\xD800!\r\n\r\n[WM2]\r\nMSG=대외비\r\n")},
      {"UTF-16BE, CR and LF, no last line end",
       bom16be + Utf16Be(u"[LAYOUT]\rPAGECOUNT=3\n[WM1]\rMSG=대외비"), kHangul, "",
       bom16be + Utf16Be(u"[LAYOUT]\rPAGECOUNT=5\n[WM1]\rMSG=대외비\r\r[WM2]\rMSG=대외비\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::DropProfileCache();
    WriteBytes(ini, c.file);
    EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 3);
    EXPECT_EQ(GetProfileString("WM1", "MSG", ini), c.wm1);
    EXPECT_EQ(GetProfileString("WM3", "MSG", ini), c.wm3);
    {
      ProfileGroup save(ini);
      WriteProfileString("LAYOUT", "PAGECOUNT", "5", ini);
      WriteProfileString("WM1", "MSG", c.wm1, ini);  // what was read: no change
      if (!c.wm3.empty()) WriteProfileString("WM3", "MSG", c.wm3, ini);
      WriteProfileString("WM2", "MSG", kHangul, ini);
    }
    EXPECT_EQ(ReadBytes(ini), c.written);
    settings::DropProfileCache();
    EXPECT_EQ(GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 5);
    EXPECT_EQ(GetProfileString("WM1", "MSG", ini), c.wm1);
    EXPECT_EQ(GetProfileString("WM2", "MSG", ini), kHangul);
  }
}

// A key of a Unicode file that the program writes is converted from code page
// 949 to the file's encoding; an invalid byte of what it writes becomes "?".
TEST_F(ProfileStoreTest, AWrittenLineOfAUnicodeFileIsConverted) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  const Case cases[] = {
      {"UTF-16LE", Utf16File(u"[WM1]\r\nMSG=Büro\r\nANGLE=1\r\n"),
       Utf16File(u"[WM1]\r\nMSG=Bær?\r\nANGLE=1\r\n")},
      {"UTF-16BE", "\xFE\xFF" + Utf16Be(u"[WM1]\r\nMSG=Büro\r\nANGLE=1\r\n"),
       "\xFE\xFF" + Utf16Be(u"[WM1]\r\nMSG=Bær?\r\nANGLE=1\r\n")},
      {"UTF-8", "\xEF\xBB\xBF[WM1]\r\nMSG=B\xC3\xBCro\r\nANGLE=1\r\n",
       "\xEF\xBB\xBF[WM1]\r\nMSG=B\xC3\xA6r?\r\nANGLE=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::DropProfileCache();
    WriteBytes(ini, c.before);
    // æ, then half a character
    EXPECT_TRUE(WriteProfileString("WM1", "MSG", "B\xA9\xA1r\x81", ini));
    EXPECT_EQ(ReadBytes(ini), c.after);
    EXPECT_TRUE(WriteProfileString("WM1", "ANGLE", "-45", ini));
    settings::DropProfileCache();
    EXPECT_EQ(GetProfileString("WM1", "MSG", ini), "B\xA9\xA1r?");
    EXPECT_EQ(GetProfileInt("WM1", "ANGLE", 0, ini), -45);
  }
}

// The user-defined characters of code page 949 (rows C9 and FE, U+E000 to
// U+E0BB) and the single bytes 80 and FF (U+0080, U+F8F7) read from a UTF-16LE
// file and are written to it as the widgets show them, not as "?".
TEST_F(ProfileStoreTest, UserDefinedCharactersOfAUtf16FileAreKept) {
  WriteBytes(ini, Utf16File(u"[WM1]\r\nMSG=\uE000\uE05D\uE05E\uE0BB\u0080\uF8F7\r\n"));
  const std::string bytes = "\xC9\xA1\xC9\xFE\xFE\xA1\xFE\xFE\x80\xFF";
  EXPECT_EQ(GetProfileString("WM1", "MSG", ini), bytes);
  EXPECT_TRUE(WriteProfileString("WM1", "MSG", "x" + bytes, ini));
  EXPECT_EQ(ReadBytes(ini), Utf16File(u"[WM1]\r\nMSG=x\uE000\uE05D\uE05E\uE0BB\u0080\uF8F7\r\n"));
}

TEST_F(ProfileStoreTest, AMissingFolderIsAFailedWriteThatChangesNothing) {
  const std::string lost = dir.File("no/such/folder/varini");
  const auto s0 = GetProfileStats();
  EXPECT_FALSE(WriteProfileString("A", "K", "1", lost));
  EXPECT_EQ(GetProfileStats().failed_writes - s0.failed_writes, 1u);
  EXPECT_FALSE(settings_test::Exists(dir.File("no")));
  EXPECT_EQ(GetProfileInt("A", "K", 0, lost), 1);  // the value stays in memory
}

TEST_F(ProfileStoreTest, AFolderInPlaceOfTheFileIsAFailedWrite) {
  ASSERT_EQ(::mkdir(ini.c_str(), 0755), 0);
  EXPECT_FALSE(WriteProfileString("A", "K", "1", ini));
  EXPECT_EQ(GetProfileInt("A", "K", 3, ini), 3);  // unreadable: defaults, and nothing kept
  EXPECT_TRUE(std::filesystem::is_directory(ini));
}

// --- Permissions, checked as an unprivileged user ---------------------------

// Codes the child returns; 0 is success.
enum ChildResult { kOk = 0, kWriteSucceeded = 10, kWrongContent, kWrongRead, kNoAccess };

class ProfileStorePermissionTest : public ProfileStoreTest {
 protected:
  void SetUp() override {
    ProfileStoreTest::SetUp();
    // The unprivileged user must be able to reach and write the folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  }
  void ExpectChild(int code) {
    if (code == settings_test::kCannotDropPrivileges) {
      GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
    EXPECT_EQ(code, kOk);
  }
};

TEST_F(ProfileStorePermissionTest, AReadOnlyFileInAWritableFolderIsLeftAsItIs) {
  const std::string original = "[LAYOUT]\r\nPAGECOUNT=2\r\n; keep me\r\n";
  WriteBytes(ini, original);
  ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
  const ino_t inode = StatOf(ini).st_ino;
  const std::string path = ini;
  ExpectChild(settings_test::RunUnprivileged([&] {
    settings::DropProfileCache();
    const auto s0 = GetProfileStats();
    if (::access(path.c_str(), R_OK) != 0) return settings_test::kCannotDropPrivileges;
    if (::access(path.c_str(), W_OK) == 0) return settings_test::kCannotDropPrivileges;
    if (GetProfileInt("LAYOUT", "PAGECOUNT", 0, path) != 2) return int{kWrongRead};
    if (WriteProfileString("LAYOUT", "PAGECOUNT", "5", path)) return int{kWriteSucceeded};
    {
      ProfileGroup group(path);
      WriteProfileString("LAYOUT", "LINE", "1", path);
      WriteProfileString("WM1", "MSG", "x", path);
    }
    if (GetProfileStats().failed_writes - s0.failed_writes != 2) return int{kWriteSucceeded};
    // The values stay in memory for the rest of the run.
    if (GetProfileInt("LAYOUT", "PAGECOUNT", 0, path) != 5) return int{kWrongRead};
    if (GetProfileString("WM1", "MSG", path) != "x") return int{kWrongRead};
    return int{kOk};
  }));
  EXPECT_EQ(ReadBytes(ini), original);
  EXPECT_EQ(StatOf(ini).st_ino, inode);
  EXPECT_EQ(StatOf(ini).st_mode & 07777, 0444u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A shared file that the user may write in a folder that the user may not:
// no temporary file can be made, so the file is written in place.
TEST_F(ProfileStorePermissionTest, AWritableFileInAFolderThatMayNotBeWrittenIsWrittenInPlace) {
  // Longer than what is written over it, so that a write not cut to its
  // length would leave the old tail behind.
  WriteBytes(ini, "[A]\nK=1234567890123456789\n; kept\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0666), 0);
  // The user's own state folder, where the new content is kept first.
  settings_test::TempDir state;
  settings_test::GiveToUnprivileged(state.path());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const ino_t inode = StatOf(ini).st_ino;
  const std::string path = ini;
  const std::string folder = dir.path();
  ExpectChild(settings_test::RunUnprivileged([&] {
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    settings::DropProfileCache();
    if (::access(path.c_str(), W_OK) != 0) return settings_test::kCannotDropPrivileges;
    if (::access(folder.c_str(), W_OK) == 0) {
      return settings_test::kCannotDropPrivileges;
    }
    const auto s0 = GetProfileStats();
    if (!WriteProfileString("A", "K", "2", path)) return int{kNoAccess};  // shorter than before
    {
      ProfileGroup group(path);
      WriteProfileString("B", "L", "3", path);
    }
    if (GetProfileStats().failed_writes != s0.failed_writes) return int{kNoAccess};
    if (GetProfileInt("A", "K", 0, path) != 2) return int{kWrongRead};
    return int{kOk};
  }));
  EXPECT_EQ(ReadBytes(ini), "[A]\nK=2\n; kept\n\n[B]\nL=3\n");
  EXPECT_EQ(StatOf(ini).st_ino, inode);  // the same file, not a new one
  EXPECT_EQ(StatOf(ini).st_mode & 07777, 0666u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  settings::DropProfileCache();
  EXPECT_EQ(GetProfileInt("A", "K", 0, ini), 2);
}

TEST_F(ProfileStorePermissionTest, AFileThatCannotBeReadIsNeverOverwritten) {
  const std::string original = "[A]\nK=1\n[B]\nPrecious=yes\n";
  WriteBytes(ini, original);
  settings_test::GiveToUnprivileged(ini);
  ASSERT_EQ(::chmod(ini.c_str(), 0200), 0);  // write-only for its owner
  const std::string path = ini;
  ExpectChild(settings_test::RunUnprivileged([&] {
    settings::DropProfileCache();
    if (::access(path.c_str(), W_OK) != 0 || ::access(path.c_str(), R_OK) == 0) {
      return settings_test::kCannotDropPrivileges;
    }
    if (GetProfileInt("A", "K", 9, path) != 9) return int{kWrongRead};
    if (WriteProfileString("A", "K", "2", path)) return int{kWriteSucceeded};
    return int{kOk};
  }));
  ::chmod(ini.c_str(), 0600);
  EXPECT_EQ(ReadBytes(ini), original);
}

}  // namespace
