// The main dialog on hand-edited settings files: for each file the dialog
// opens, its controls and the preview's state stay inside their tables, every
// page paints, Set works, Exit saves, every line the program does not own is
// kept byte for byte, and a second run on the saved file saves the same bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "process_util.h"
#include "wizard_probe.h"

namespace {

namespace fs = std::filesystem;

// "대외비" in code page 949.
const std::string kSecret = "\xb4\xeb\xbf\xdc\xba\xf1";
// "프린터 설정이 변경되었습니다." (Set's confirmation), UTF-8.
const std::string kSetDone = "프린터 설정이 변경되었습니다.";

// A comment line inside a section is held as a key whose name begins with ';' and whose value is
// empty; Render then writes the name alone, without '='.
struct Key {
  std::string name;
  std::string value;
};
// The keys are a list, not a map, so their order, the blanks in names and values, and repeated
// names reach the file as given.
struct Section {
  std::string name;
  std::vector<Key> keys;
};

// A sound file as a person could have written it: every section the program
// knows, a library of two entries used by four tabs, and lines it does not own.
std::vector<Section> SoundFile() {
  auto library = [](const std::string& msg, const std::string& angle) {
    return std::vector<Key>{{"MSG", msg},  {"ANGLE", angle}, {"XRELPOS", "10"}, {"YRELPOS", "-10"},
                            {"FONT", "3"}, {"FNTSZ", "80"},  {"FNTSHD", "40"},  {"OUTLINE", "0"}};
  };
  // A tab repeats the fields of the library entry it uses, with the angle fixed at 45. TAB2 and
  // TAB4 therefore hold Draft at 45 while WM2 holds it at -30.
  auto tab = [&](const std::string& only, const std::string& list, const std::string& msg) {
    std::vector<Key> keys = {{"ONLYPAGECHECK", only}, {"LIST", list}};
    for (const Key& k : library(msg, "45")) keys.push_back(k);
    return keys;
  };
  // LIST n goes with the text of section WMn, and 0 with "<None>": TAB1 and TAB3 carry WM1's text,
  // TAB2 and TAB4 that of WM2. OWNER and the Extra section are lines the program does not own; the
  // odd blanks and quotes in Extra show up any rewriting of such a line.
  std::vector<Section> file = {
      {"LAYOUT",
       {{"PAGECOUNT", "2"},
        {"SOURCEPAPER", "2"},
        {"BORDER", "1"},
        {"LINE", "1"},
        {"BINDCHK", "1"},
        {"BINDSIZE", "10"},
        {"BINDDIR", "1"},
        {"WM1CHK", "1"},
        {"WM2CHK", "1"},
        {"WM3CHK", "1"},
        {"WM4CHK", "1"},
        {"WM5CHK", "1"},
        {"OWNER", "edited by hand"}}},
      {"WM1", library(kSecret, "45")},
      {"WM2", library("Draft", "-30")},
      {"TAB1", tab("1", "1", kSecret)},
      {"TAB2", tab("0", "2", "Draft")},
      {"TAB3", tab("0", "1", kSecret)},
      {"TAB4", tab("1", "2", "Draft")},
      {"TAB5", tab("0", "0", "<None>")},
      {"Extra", {{"Colour ", " \"blue\"  "}, {"; a comment inside", ""}}},
  };
  // Index 1 is WM1, so this relies on the order of the list above. It puts a foreign key into a
  // library section, which the program must keep while it saves its own keys around it.
  file[1].keys.push_back({"NOTE", "kept"});
  return file;
}

std::string Render(const std::vector<Section>& file, const std::string& eol = "\n") {
  std::string text = "; written by hand" + eol;
  for (const Section& s : file) {
    text += "[" + s.name + "]" + eol;
    // Only a name starting with ';' loses its '='; any other key with an empty value is still
    // written as "name=".
    for (const Key& k : s.keys)
      text += k.value.empty() && k.name[0] == ';' ? k.name + eol : k.name + "=" + k.value + eol;
  }
  return text;
}

// The sound file with (section, key) set to value; a key not there is added.
using Edit = std::tuple<std::string, std::string, std::string>;
// The returned function owns a copy of the edits and builds the text only when called, so the case
// table holds small edit lists rather than whole files.
std::function<std::string()> Edited(std::vector<Edit> edits) {
  return [edits] {
    std::vector<Section> file = SoundFile();
    for (const auto& [section, key, value] : edits) {
      for (Section& s : file) {
        // An edit whose section is not in SoundFile() is dropped without a word, and the case
        // would then test the plain sound file. Spell section names exactly as they are there.
        if (s.name != section) continue;
        bool found = false;
        for (Key& k : s.keys)
          if (k.name == key) k.value = value, found = true;
        // This is how keys such as Long in Extra get into the file: they go after the section's
        // existing keys.
        if (!found) s.keys.push_back({key, value});
      }
    }
    return Render(file);
  };
}
// The same value in the library entry and in the tab that uses it.
std::function<std::string()> EntryValue(const std::string& key, const std::string& value) {
  // TAB1 and TAB3 are the tabs with LIST=1 in SoundFile(), so Font66 writes FONT=66 in WM1 and in
  // both of them. If those LIST values change, this set of sections must change too.
  return Edited({{"WM1", key, value}, {"TAB1", key, value}, {"TAB3", key, value}});
}

std::string Sound() {
  return Render(SoundFile());
}

std::string Binary() {
  std::mt19937 random(8);  // fixed: every run sees the same bytes
  std::string bytes(64 * 1024, '\0');
  for (char& b : bytes) {
    const unsigned r = random() % 300;
    // r runs from 0 to 299: 256 of the values give a plain byte, the other 44 one of six
    // characters that matter to the file's syntax. For example r = 256 gives 256 % 6 = 4, a
    // carriage return. Without this extra share, sections and keys would rarely form in the noise.
    b = r < 256 ? static_cast<char>(r) : "[]=\n\r;"[r % 6];
  }
  return bytes;
}

// The 10000 added sections, S0 to S9999 with one key each, are all foreign, so each of their lines
// must survive the save.
std::string TenThousandSections() {
  std::string text = Sound();
  for (int i = 0; i < 10000; ++i)
    text += "[S" + std::to_string(i) + "]\nKEY" + std::to_string(i) + "=value\n";
  return text;
}

struct Case {
  const char* name;
  std::function<std::string()> content;
  bool folder = false;     // a folder stands where the file should be
  bool oversized = false;  // content, then a sparse tail to 257 MB: too big to read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Case's namespace; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Strings with a NUL inside are given an explicit length, as the constructor from a plain literal
// would stop at the NUL. "3\0" and "7" are separate literals because "\07" would be read as a
// single octal escape.
const Case kCases[] = {
    {"Sound", Sound},
    {"ListAboveLibraryCount", Edited({{"TAB1", "LIST", "3"}, {"TAB2", "LIST", "254"}})},
    {"ListPastTable", Edited({{"TAB1", "LIST", "255"}, {"TAB2", "LIST", "99999"}})},
    {"ListNegative", Edited({{"TAB1", "LIST", "-1"}, {"TAB2", "LIST", "-30000"}})},
    {"Font66", EntryValue("FONT", "66")},
    {"Font999", EntryValue("FONT", "999")},
    {"FontMinus1", EntryValue("FONT", "-1")},
    {"Shade1000", EntryValue("FNTSHD", "1000")},
    {"ShadeMinus10", EntryValue("FNTSHD", "-10")},
    {"Shade35", EntryValue("FNTSHD", "35")},
    {"FontSize0", EntryValue("FNTSZ", "0")},
    {"FontSize30000", EntryValue("FNTSZ", "30000")},
    {"Angle500", EntryValue("ANGLE", "500")},
    {"XMinus30000", EntryValue("XRELPOS", "-30000")},
    {"YBeyond16Bits", EntryValue("YRELPOS", "70000")},
    {"PageCount8", Edited({{"LAYOUT", "PAGECOUNT", "8"}})},
    {"PageCount99", Edited({{"LAYOUT", "PAGECOUNT", "99"}})},
    {"PageCountMinus1", Edited({{"LAYOUT", "PAGECOUNT", "-1"}})},
    {"SourcePaper17", Edited({{"LAYOUT", "SOURCEPAPER", "17"}})},
    {"SourcePaperMinus1", Edited({{"LAYOUT", "SOURCEPAPER", "-1"}})},
    {"Border3", Edited({{"LAYOUT", "BORDER", "3"}})},
    {"Line2", Edited({{"LAYOUT", "LINE", "2"}})},
    {"BindCheck7", Edited({{"LAYOUT", "BINDCHK", "7"}})},
    {"BindSize30000", Edited({{"LAYOUT", "BINDSIZE", "30000"}})},
    {"BindSizeMinus5", Edited({{"LAYOUT", "BINDSIZE", "-5"}})},
    {"BindDir9", Edited({{"LAYOUT", "BINDDIR", "9"}})},
    {"Wm1Check5", Edited({{"LAYOUT", "WM1CHK", "5"}})},
    {"Msg300Bytes",
     Edited({{"WM1", "MSG", std::string(300, 'M')}, {"TAB1", "MSG", std::string(300, 'M')}})},
    {"Msg300BytesOfHangul", Edited({{"WM2", "MSG",
                                     [] {
                                       // This runs while kCases is being initialised, so kSecret
                                       // must stay defined above the table. Its 6 bytes are
                                       // appended 50 times, which gives exactly 300.
                                       std::string s;
                                       while (s.size() < 300) s += kSecret;
                                       return s;
                                     }()}})},
    {"MsgInvalidCp949",
     Edited({{"WM1", "MSG", "\x80\xff\xc7 \xfe\xfe\xb0"}, {"WM2", "MSG", "Draft\xb0"}})},
    {"NulBytes", Edited({{"WM2", "MSG", std::string("Dr\0aft", 6)},
                         {"LAYOUT", "PAGECOUNT",
                          std::string("3\0"
                                      "7",
                                      3)},
                         {"Extra", std::string("Nul\0Key", 7), std::string("a\0b", 3)}})},
    {"MegabyteLine", Edited({{"Extra", "Long", std::string(1 << 20, 'L')},
                             {"WM2", "MSG", std::string(1 << 20, 'D')}})},
    {"TenThousandSections", TenThousandSections},
    {"CrlfLineEnds", [] { return Render(SoundFile(), "\r\n"); }},
    {"NoFinalNewline", [] { return Sound().substr(0, Sound().size() - 1); }},
    {"ByteOrderMark", [] { return "\xEF\xBB\xBF" + Sound(); }},
    {"DuplicateSectionsAndKeys",
     [] { return Sound() + "[LAYOUT]\nPAGECOUNT=7\n[TAB1]\nLIST=2\nLIST=9\n"; }},
    {"LowerCaseNamesAndBlanks",
     [] { return "[ layout ]\n  pagecount  =  3  \nBorder=\t2\n[tab1]\nlist = 2\n"; }},
    {"EmptyFile", [] { return std::string(); }},
    {"BinaryFile", Binary},
    {"FolderInItsPlace", [] { return std::string(); }, true},
    {"TooBigToRead", Sound, false, true},
};

using hardening::ReadAll;
using hardening::WriteAll;

class BadSettingsTest : public testing::TestWithParam<Case> {
 protected:
  // Runs the dialog once on `path`; every check of a run. `saveFails`: the
  // file may not be replaced, which the end of the run says.
  void RunAndCheck(const std::string& path, bool saveFails = false) {
    const hardening::ProbeResult r = hardening::RunWizardOnce(path);
    EXPECT_TRUE(r.opened);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    // Set on the in-memory spooler: its jobs and the confirmation, nothing
    // else but the failed save.
    EXPECT_GT(r.jobs, 0);
    ASSERT_EQ(r.messages.size(), saveFails ? 2u : 1u);
    EXPECT_EQ(r.messages[0], kSetDone);
    if (saveFails) {
      EXPECT_EQ(r.messages[1].rfind("설정 파일(" + path + ")을 저장하지 못했습니다.\n", 0), 0u)
          << r.messages[1];
    }
  }

  QTemporaryDir m_dir;
};

TEST_P(BadSettingsTest, OpensSaneSavesAndKeepsForeignLines) {
  const Case& c = GetParam();
  ASSERT_TRUE(m_dir.isValid());
  const std::string path = m_dir.filePath("varini").toStdString();
  if (c.folder) {
    fs::create_directory(path);
    WriteAll(path + "/inside", "x");
    RunAndCheck(path, true);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadAll(path + "/inside"), "x");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(m_dir.path().toStdString()), fs::directory_iterator{}),
        1)
        << "something was left beside the folder";
    return;
  }
  const std::string before = c.content();
  WriteAll(path, before);
  if (c.oversized) {
    // The store refuses to read it; then it must not replace it either.
    constexpr auto kSize = std::uintmax_t{257} << 20;
    fs::resize_file(path, kSize);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    RunAndCheck(path, true);
    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, st.st_ino) << "the file was replaced";
    EXPECT_EQ(static_cast<std::uintmax_t>(now.st_size), kSize);
    std::ifstream in(path, std::ios::binary);
    std::string head(before.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_TRUE(head == before) << "its content changed";
    return;
  }
  {
    SCOPED_TRACE("first run");
    RunAndCheck(path);
  }
  const std::string after = ReadAll(path);
  EXPECT_FALSE(after.empty());
  const std::string missing = hardening::MissingLine(hardening::ForeignLines(before), after);
  EXPECT_EQ(missing, "") << "a line the program does not own was lost or changed";
  {
    SCOPED_TRACE("second run, on the saved file");
    RunAndCheck(path);
  }
  EXPECT_TRUE(ReadAll(path) == after) << "the saved file is not what its own run saves again";
}

INSTANTIATE_TEST_SUITE_P(Files, BadSettingsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The checks themselves: a lost foreign line is found, an owned line is not one.
TEST(ForeignLinesTest, FindsALostLineAndIgnoresOwnedOnes) {
  // The second [LAYOUT] and the missing final newline are deliberate. Only the first section's
  // PAGECOUNT counts as owned; the repeated one is foreign and must be kept.
  const std::string file = "; c\n[LAYOUT]\nPAGECOUNT=1\nOTHER=1\n[LAYOUT]\nPAGECOUNT=2\n[X]\nA=1";
  const std::vector<std::string> foreign = hardening::ForeignLines(file);
  EXPECT_EQ(foreign, (std::vector<std::string>{"; c\n", "[LAYOUT]\n", "OTHER=1\n", "[LAYOUT]\n",
                                               "PAGECOUNT=2\n", "[X]\n", "A=1"}));
  // Nothing is missing here although PAGECOUNT went from 1 to 5, the last line gained a line end
  // and a [TAB1] section was added.
  EXPECT_EQ(hardening::MissingLine(foreign,
                                   "; c\n[LAYOUT]\nPAGECOUNT=5\nOTHER=1\n[LAYOUT]\n"
                                   "PAGECOUNT=2\n[X]\nA=1\r\n[TAB1]\n"),
            "");
  // One blank added after OTHER=1 is enough to count as a changed line.
  EXPECT_NE(hardening::MissingLine(foreign,
                                   "; c\n[LAYOUT]\nOTHER=1 \n[LAYOUT]\nPAGECOUNT=2\n"
                                   "[X]\nA=1\n"),
            "");
  // The repeated section is gone along with its PAGECOUNT=2, and the remaining [LAYOUT] does not
  // make up for that.
  EXPECT_NE(hardening::MissingLine(foreign, "; c\n[LAYOUT]\nOTHER=1\n[X]\nA=1\n"), "");
}

}  // namespace
