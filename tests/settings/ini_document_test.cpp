// The INI text model: value rules, tolerance of hand-edited text, and edits
// that keep every other byte.
#include "settings/ini_document.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using settings::detail::CookValue;
using settings::detail::IniDocument;
using settings::detail::ParseProfileInt;

struct CookCase {
  std::string raw;
  std::string cooked;
};

TEST(CookValue, DropsBlanksAndOnePairOfQuotesAndCutsAt249Bytes) {
  const CookCase cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"  abc \t", "abc"},
      {" \t\r\v\f", ""},
      {"\"quoted\"", "quoted"},
      {"'single'", "single"},
      {"  \" kept blanks \"  ", " kept blanks "},
      {"\"\"", ""},
      {"\"", "\""},
      {"'", "'"},
      {"\"mixed'", "\"mixed'"},
      {"\"a\" b", "\"a\" b"},
      {"\"\"twice\"\"", "\"twice\""},
      {"in \"the\" middle", "in \"the\" middle"},
      {"\xBF\xF6\xC5\xCD", "\xBF\xF6\xC5\xCD"},  // code page 949 bytes as they are
      {std::string(300, 'x'), std::string(249, 'x')},
      {"\"" + std::string(260, 'y') + "\"", std::string(249, 'y')},
  };
  for (const CookCase& c : cases) {
    EXPECT_EQ(CookValue(c.raw), c.cooked) << "raw: [" << c.raw << "]";
  }
}

struct IntCase {
  std::string cooked;
  int def;
  int expected;
};

TEST(ParseProfileInt, LeadingSignedDecimalNumberDefaultWhenEmptyZeroWhenNoNumber) {
  const IntCase cases[] = {
      {"", 7, 7},  // empty (also what blank or absent become): the default
      {"0", 7, 0},
      {"12", 0, 12},
      {"-45", 0, -45},
      {"-150", 0, -150},
      {"+5", 0, 5},
      {"007", 0, 7},
      {"5abc", 0, 5},
      {"12 34", 0, 12},
      {"1.5", 0, 1},
      {"abc", 9, 0},
      {"-", 9, 0},
      {"+", 9, 0},
      {"- 5", 9, 0},
      {"0x10", 0, 0},
      {"--5", 9, 0},
      {" 42", 0, 42},  // blanks inside quotes, e.g. KEY=" 42"
      {"2147483647", 0, INT_MAX},
      {"-2147483648", 0, INT_MIN},
      // Beyond the range the digits wrap to 32 bits, then the sign applies.
      {"2147483648", 0, INT_MIN},
      {"-2147483649", 0, INT_MAX},
      {"4294967295", 0, -1},
      {"4294967296", 0, 0},
      {"4294967251", 0, -45},
      {"+4294967251", 0, -45},
      {"-4294967295", 0, 1},
      {"4294967297x", 0, 1},
      {"99999999999999999999999", 0, -159383553},
      {"-99999999999999999999", 0, -1661992959},
      {"999999999", 0, 999999999},
      {"-999999999", 0, -999999999},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(ParseProfileInt(c.cooked, c.def), c.expected) << "value: [" << c.cooked << "]";
  }
}

std::string Raw(const IniDocument& doc, std::string_view section, std::string_view key) {
  std::string_view raw;
  return doc.Find(section, key, &raw) ? std::string(raw) : std::string("<absent>");
}

// Every oddity a hand-edited file can hold, in one file.
// clang-format off
const std::string kHandEdited =
    "\xEF\xBB\xBF"                     // UTF-8 byte-order mark
    "[LAYOUT]\r\n"                     // first section right after it
    "PAGECOUNT=3\r\n"
    "  SourcePaper  =  2  \r\n"        // blanks around name and '=' and value; case
    "; a comment=with equals\r\n"      // comment
    "BORDER\r\n"                       // a line without '='
    "LINE=1\n"                         // LF amid CRLF
    "\r\n"
    "[ wm1 ]\r\n"                      // blanks inside the brackets, lower case
    "MSG=  \"  Quoted Name  \"  \r\n"
    "ANGLE=-45\r\n"
    "ANGLE=10\r\n"                     // duplicate key: the first counts
    "FNTSZ=\r\n"                       // empty value
    "FNTSHD=   \r\n"                   // blank value
    "FONT=abc\r\n"                     // not a number
    "=no name\r\n"
    "[WM1]\r\n"                        // duplicate section: the first counts
    "MSG=Second\r\n"
    "XRELPOS=99\r\n"
    "[WM2]\r\n"
    "MSG=nul\0hidden\r\n"              // NUL byte: a C buffer ends there
    "OUTLINE=1\0 9\r\n"
    "[WM3]\r\n"
    "MSG=\xBF\xF6\xC5\xCD\xB8\xB6\xC5\xA9\r\n"  // code page 949
    "\t[TAB1]  junk after\r\n"         // header with blanks before and text after
    "LIST=2\r\n"
    "[broken\r\n"                      // no ']': an ordinary line
    "ONLYPAGECHECK=1"s;                // no final newline
// clang-format on

TEST(IniDocument, ReadsEveryOddityOfAHandEditedFile) {
  ASSERT_NE(kHandEdited.find("hidden"), std::string::npos);  // the NUL bytes are in it
  IniDocument doc;
  doc.Parse(kHandEdited);
  EXPECT_EQ(Raw(doc, "LAYOUT", "PAGECOUNT"), "3");
  EXPECT_EQ(Raw(doc, "layout", "sourcepaper"), "  2  ");
  EXPECT_EQ(Raw(doc, "  LAYOUT ", " SOURCEPAPER\t"), "  2  ");  // blanks around the names asked
  EXPECT_EQ(Raw(doc, "LAYOUT", "BORDER"), "<absent>");
  EXPECT_EQ(Raw(doc, "LAYOUT", "; a comment"), "<absent>");
  EXPECT_EQ(Raw(doc, "LAYOUT", "LINE"), "1");
  EXPECT_EQ(CookValue(Raw(doc, "WM1", "MSG")), "  Quoted Name  ");
  EXPECT_EQ(Raw(doc, "WM1", "ANGLE"), "-45");
  EXPECT_EQ(Raw(doc, "WM1", "FNTSZ"), "");
  EXPECT_EQ(Raw(doc, "WM1", "FNTSHD"), "   ");
  EXPECT_EQ(Raw(doc, "WM1", "FONT"), "abc");
  EXPECT_EQ(Raw(doc, "WM1", "XRELPOS"), "<absent>");  // only in the second [WM1]
  EXPECT_EQ(Raw(doc, "WM2", "MSG"), "nul");
  EXPECT_EQ(Raw(doc, "WM2", "OUTLINE"), "1");
  EXPECT_EQ(Raw(doc, "WM3", "MSG"), "\xBF\xF6\xC5\xCD\xB8\xB6\xC5\xA9");
  EXPECT_EQ(Raw(doc, "TAB1", "LIST"), "2");
  EXPECT_EQ(Raw(doc, "TAB1", "ONLYPAGECHECK"), "1");
  EXPECT_EQ(Raw(doc, "broken", "ONLYPAGECHECK"), "<absent>");
  EXPECT_EQ(Raw(doc, "NOSUCH", "MSG"), "<absent>");
  EXPECT_EQ(doc.Serialize(), kHandEdited);  // parsed and printed: the same bytes
}

TEST(IniDocument, KeysBeforeTheFirstSectionBelongToNone) {
  IniDocument doc;
  doc.Parse("KEY=1\n[A]\nOTHER=2\n");
  EXPECT_EQ(Raw(doc, "", "KEY"), "<absent>");
  EXPECT_EQ(Raw(doc, "A", "KEY"), "<absent>");
  EXPECT_EQ(Raw(doc, "A", "OTHER"), "2");
}

TEST(IniDocument, VeryLongLinesAndBytesAbove0x7F) {
  std::string big(1 << 20, '\xB0');
  IniDocument doc;
  doc.Parse("[A]\nK=" + big + "\nL=2\n[\xC7\xD1]\nK=3\n");
  EXPECT_EQ(Raw(doc, "A", "K"), big);
  EXPECT_EQ(Raw(doc, "A", "L"), "2");
  EXPECT_EQ(Raw(doc, "\xC7\xD1", "k"), "3");
  EXPECT_EQ(CookValue(Raw(doc, "A", "K")).size(), 249u);
}

TEST(IniDocument, NamesMatchWithoutRegardToAsciiCaseOnly) {
  IniDocument doc;
  doc.Parse("[Tab1]\nList=4\n[\xC7\xD1]\nK=1\n");
  EXPECT_EQ(Raw(doc, "TAB1", "LIST"), "4");
  EXPECT_EQ(Raw(doc, "tab1", "list"), "4");
  EXPECT_EQ(Raw(doc, "TAB", "LIST"), "<absent>");
  EXPECT_EQ(Raw(doc, "TAB12", "LIST"), "<absent>");
  EXPECT_EQ(Raw(doc, "\xE7\xF1", "K"), "<absent>");  // bytes >= 0x80 are not folded
}

// A trail byte of a double-byte character can look like an ASCII letter
// ("\x81\x41" and "\x81\x61" are two Hangul syllables): it is not folded, but
// a letter after the whole character is.
TEST(IniDocument, TrailBytesThatLookLikeLettersAreNotFolded) {
  IniDocument doc;
  doc.Parse("[\x81\x41]\nK=1\n[\x81\x61]\nK=2\n[\x81\x41Tab]\nK=3\n[S]\n\x81\x41=4\n\x81\x61=5\n");
  EXPECT_EQ(Raw(doc, "\x81\x41", "K"), "1");
  EXPECT_EQ(Raw(doc, "\x81\x61", "K"), "2");
  EXPECT_EQ(Raw(doc, "\x81\x41tAB", "k"), "3");
  EXPECT_EQ(Raw(doc, "\x81\x61Tab", "K"), "<absent>");
  EXPECT_EQ(Raw(doc, "s", "\x81\x41"), "4");
  EXPECT_EQ(Raw(doc, "S", "\x81\x61"), "5");
  EXPECT_TRUE(doc.Set("S", "\x81\x61", "6"));  // its own line, not the other's
  EXPECT_EQ(Raw(doc, "S", "\x81\x41"), "4");
  EXPECT_EQ(Raw(doc, "S", "\x81\x61"), "6");
}

// CRLF, LF and a lone CR each end a line, also amid one another; a write keeps
// every line's own end, and new lines take the end of the file's first line.
TEST(IniDocument, LineEndsAsTheyStandAndNewLinesLikeTheFirst) {
  struct Case {
    const char* name;
    std::string file;
    std::string after;  // after the three writes below
  };
  const Case cases[] = {
      {"LF", "[LAYOUT]\nPAGECOUNT=3\n[WM1]\nMSG=Draft\n",
       "[LAYOUT]\nPAGECOUNT=5\n[WM1]\nMSG=Draft\nANGLE=-45\n\n[TAB1]\nLIST=1\n"},
      {"CRLF", "[LAYOUT]\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=Draft\r\n",
       "[LAYOUT]\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=Draft\r\nANGLE=-45\r\n\r\n[TAB1]\r\nLIST=1\r\n"},
      {"CR", "[LAYOUT]\rPAGECOUNT=3\r[WM1]\rMSG=Draft\r",
       "[LAYOUT]\rPAGECOUNT=5\r[WM1]\rMSG=Draft\rANGLE=-45\r\r[TAB1]\rLIST=1\r"},
      {"mixed", "[LAYOUT]\r\nPAGECOUNT=3\n[WM1]\rMSG=Draft\n",
       "[LAYOUT]\r\nPAGECOUNT=5\n[WM1]\rMSG=Draft\nANGLE=-45\r\n\r\n[TAB1]\r\nLIST=1\r\n"},
      {"stray CR in LF", "[LAYOUT]\nPAGECOUNT=3\n[WM1]\nMSG=Draft\rANGLE=-40\n",
       "[LAYOUT]\nPAGECOUNT=5\n[WM1]\nMSG=Draft\rANGLE=-45\n\n[TAB1]\nLIST=1\n"},
      {"CR then CRLF, no last end", "[LAYOUT]\r\r\nPAGECOUNT=3\r\n[WM1]\r\nMSG=Draft",
       "[LAYOUT]\r\r\nPAGECOUNT=5\r\n[WM1]\r\nMSG=Draft\rANGLE=-45\r\r[TAB1]\rLIST=1\r"},
      {"CR at the very end", "[LAYOUT]\nPAGECOUNT=3\r",
       "[LAYOUT]\nPAGECOUNT=5\r\n[WM1]\nANGLE=-45\n\n[TAB1]\nLIST=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc;
    doc.Parse(c.file);
    EXPECT_EQ(Raw(doc, "LAYOUT", "PAGECOUNT"), "3");
    if (c.file.find("MSG") != std::string::npos) {
      EXPECT_EQ(Raw(doc, "WM1", "MSG"), "Draft");
    }
    EXPECT_EQ(doc.Serialize(), c.file);
    EXPECT_TRUE(doc.Set("LAYOUT", "PAGECOUNT", "5"));
    EXPECT_TRUE(doc.Set("WM1", "ANGLE", "-45"));
    EXPECT_TRUE(doc.Set("TAB1", "LIST", "1"));
    EXPECT_EQ(doc.Serialize(), c.after);
    IniDocument again;
    again.Parse(c.after);
    EXPECT_EQ(Raw(again, "WM1", "ANGLE"), "-45");
    EXPECT_EQ(Raw(again, "TAB1", "LIST"), "1");
  }
}

// Each line knows whether its text is still the parsed one (what a file in
// another encoding needs to keep the lines nobody wrote).
TEST(IniDocument, LinesKnowTheirOriginUntilWritten) {
  IniDocument doc;
  doc.Parse("[A]\rK=1\r\nL=2\nM=3");
  doc.Set("A", "L", "2");  // the same value: untouched
  doc.Set("A", "K", "9");
  doc.Set("B", "N", "4");
  std::string seen;
  doc.ForEachLine([&](std::string_view text, std::string_view eol, std::uint32_t origin) {
    seen += std::string(text) + "|" +
            (eol == "\r"   ? "CR"
             : eol == "\n" ? "LF"
             : eol.empty() ? "-"
                           : "CRLF") +
            "|" + (origin == IniDocument::kNoOrigin ? "new" : std::to_string(origin)) + " ";
  });
  EXPECT_EQ(seen, "[A]|CR|0 K=9|CRLF|new L=2|LF|2 M=3|CR|3 |CR|new [B]|CR|new N=4|CR|new ");
}

TEST(IniDocument, ReplacesAValueInPlaceAndKeepsEveryOtherByte) {
  IniDocument doc;
  doc.Parse(kHandEdited);
  EXPECT_TRUE(doc.Set("layout", "SOURCEPAPER", "5"));
  EXPECT_TRUE(doc.Set("WM1", "ANGLE", "30"));  // the first of the two
  EXPECT_TRUE(doc.Set("TAB1", "ONLYPAGECHECK", "0"));
  std::string expected = kHandEdited;
  expected.replace(expected.find("  SourcePaper  =  2  "), 21, "  SourcePaper  =5");
  expected.replace(expected.find("ANGLE=-45"), 9, "ANGLE=30");
  expected.replace(expected.find("ONLYPAGECHECK=1"), 15, "ONLYPAGECHECK=0");
  EXPECT_EQ(doc.Serialize(), expected);
  EXPECT_EQ(doc.Bytes(), expected);
  EXPECT_EQ(Raw(doc, "WM1", "ANGLE"), "30");
}

TEST(IniDocument, SameValueChangesNothing) {
  IniDocument doc;
  doc.Parse("[A]\r\nK=1\r\n");
  EXPECT_FALSE(doc.Set("A", "K", "1"));
  EXPECT_TRUE(doc.Set("A", "K", "2"));
  EXPECT_FALSE(doc.Set("a", "k", "2"));
}

TEST(IniDocument, NewKeyGoesAfterTheLastNonBlankLineOfItsSection) {
  IniDocument doc;
  doc.Parse("[A]\r\nK=1\r\n; note\r\n\r\n\r\n[B]\r\nX=1\r\n");
  EXPECT_TRUE(doc.Set("a", "NEW", "v"));
  EXPECT_EQ(doc.Serialize(), "[A]\r\nK=1\r\n; note\r\nNEW=v\r\n\r\n\r\n[B]\r\nX=1\r\n");
}

TEST(IniDocument, NewKeyInAnEmptySectionFollowsItsHeader) {
  IniDocument doc;
  doc.Parse("[A]\n\n[B]\n");
  EXPECT_TRUE(doc.Set("A", "K", "1"));
  EXPECT_TRUE(doc.Set("B", "K", "2"));
  EXPECT_EQ(doc.Serialize(), "[A]\nK=1\n\n[B]\nK=2\n");
}

TEST(IniDocument, NewSectionGoesAtTheEndAfterOneBlankLine) {
  IniDocument doc;
  doc.Parse("[A]\nK=1\n");
  EXPECT_TRUE(doc.Set("B", "X", "2"));
  EXPECT_TRUE(doc.Set("B", "Y", ""));
  EXPECT_EQ(doc.Serialize(), "[A]\nK=1\n\n[B]\nX=2\nY=\n");  // the file's LF
  EXPECT_EQ(Raw(doc, "B", "Y"), "");                         // present, empty
}

TEST(IniDocument, ALastLineWithoutLineEndGetsOneWhenSomethingFollows) {
  IniDocument doc;
  doc.Parse("[A]\r\nK=1");
  EXPECT_TRUE(doc.Set("A", "L", "2"));
  EXPECT_EQ(doc.Serialize(), "[A]\r\nK=1\r\nL=2\r\n");
  doc.Parse("[A]\nK=1");
  EXPECT_TRUE(doc.Set("Z", "L", "2"));
  EXPECT_EQ(doc.Serialize(), "[A]\nK=1\n\n[Z]\nL=2\n");
  doc.Parse("[A]\nK=1");
  EXPECT_TRUE(doc.Set("A", "K", "22"));  // in place: the missing line end stays missing
  EXPECT_EQ(doc.Serialize(), "[A]\nK=22");
}

TEST(IniDocument, AnEmptyFileGetsCrlfLines) {
  IniDocument doc;
  doc.Parse("");
  EXPECT_TRUE(doc.empty());
  EXPECT_TRUE(doc.Set("LAYOUT", "PAGECOUNT", "0"));
  EXPECT_TRUE(doc.Set("WM1", "MSG", ""));
  EXPECT_EQ(doc.Serialize(), "[LAYOUT]\r\nPAGECOUNT=0\r\n\r\n[WM1]\r\nMSG=\r\n");
}

TEST(IniDocument, WritesTheFirstOfDuplicateSectionsAndKeys) {
  IniDocument doc;
  doc.Parse("[A]\nK=1\nK=2\n[a]\nK=3\nM=4\n");
  EXPECT_TRUE(doc.Set("A", "K", "9"));
  EXPECT_TRUE(doc.Set("A", "M", "8"));  // M of the second [a] is not seen: new in the first
  EXPECT_EQ(doc.Serialize(), "[A]\nK=9\nK=2\nM=8\n[a]\nK=3\nM=4\n");
}

TEST(IniDocument, KeepsTheNameAsSpelledAndPutsTheValueRightAfterTheEqualsSign) {
  IniDocument doc;
  doc.Parse("[A]\n  Angle \t=  -45 ; old\n");
  EXPECT_TRUE(doc.Set("A", "ANGLE", "10"));
  EXPECT_EQ(doc.Serialize(), "[A]\n  Angle \t=10\n");
}

// A key that already reads as the value is not rewritten, so that saving what
// was read changes nothing, and a value with leading blanks is written once.
TEST(IniDocument, AKeyThatReadsAsTheValueIsLeftAsItIs) {
  struct Row {
    std::string line;   // the key's line in the file
    std::string value;  // what is written
    std::string after;  // the line afterwards
  };
  const std::string long_name(260, '\xB0');
  const Row rows[] = {
      {"MSG=A", "A", "MSG=A"},
      {"MSG=   A  ", "A", "MSG=   A  "},  // blanks around it: reads as A
      {"MSG=\"A\"", "A", "MSG=\"A\""},    // quotes: reads as A
      {"MSG= A", " A", "MSG= A"},         // exactly the value
      {"MSG=", " A", "MSG= A"},           // written once...
      {"MSG=A", "     A", "MSG=     A"},  // ...and as given
      {"MSG=" + long_name, long_name.substr(0, 249), "MSG=" + long_name},  // reads as the 249
      {"MSG=" + long_name, long_name.substr(0, 248), "MSG=" + long_name.substr(0, 248)},
      {"MSG=nul\0rest"s, "nul", "MSG=nul\0rest"s},  // a reader stops at the NUL
      {"MSG=\"A\"", "\"A\"", "MSG=\"A\""},
      {"MSG=A", "\"A\"", "MSG=\"A\""},
  };
  for (const Row& r : rows) {
    IniDocument doc;
    doc.Parse("[S]\r\n" + r.line + "\r\n");
    const bool changed = doc.Set("S", "MSG", r.value);
    EXPECT_EQ(changed, r.after != r.line) << r.line;
    EXPECT_EQ(doc.Serialize(), "[S]\r\n" + r.after + "\r\n") << r.line;
    // Five saves of the same value leave the line as the first one made it.
    for (int save = 0; save < 5; ++save) EXPECT_FALSE(doc.Set("S", "MSG", r.value)) << r.line;
    EXPECT_EQ(doc.Serialize(), "[S]\r\n" + r.after + "\r\n") << r.line;
  }
}

TEST(IniDocument, AValueIsCutAtNulCrOrLfSoThatLinesStayLines) {
  IniDocument doc;
  doc.Parse("[A]\n");
  EXPECT_TRUE(doc.Set("A", "K", std::string("one\ntwo", 7)));
  EXPECT_TRUE(doc.Set("A", "L", std::string("x\ry", 3)));
  EXPECT_TRUE(doc.Set("A", "M", std::string("n\0ul", 4)));
  EXPECT_EQ(doc.Serialize(), "[A]\nK=one\nL=x\nM=n\n");
}

TEST(IniDocument, ByteOrderMarkIsKeptAndItsFirstSectionWritable) {
  IniDocument doc;
  doc.Parse("\xEF\xBB\xBF[LAYOUT]\nPAGECOUNT=1\n");
  EXPECT_TRUE(doc.Set("LAYOUT", "PAGECOUNT", "2"));
  EXPECT_TRUE(doc.Set("LAYOUT", "LINE", "1"));
  EXPECT_EQ(doc.Serialize(), "\xEF\xBB\xBF[LAYOUT]\nPAGECOUNT=2\nLINE=1\n");
}

TEST(IniDocument, ManyEditsThenCompactionGiveTheSameBytes) {
  IniDocument doc;
  doc.Parse("; head\n[S1]\nK=0\n");
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i <= 300; ++i) {
      doc.Set("S" + std::to_string(i), "K", std::to_string(i * 7 + round));
      doc.Set("S" + std::to_string(i), "L" + std::to_string(round), "x");
    }
    const std::string printed = doc.Serialize();
    EXPECT_EQ(doc.Bytes(), printed);  // compaction changes nothing visible
    IniDocument again;
    again.Parse(printed);
    for (int i = 1; i <= 300; i += 37) {
      EXPECT_EQ(Raw(again, "S" + std::to_string(i), "K"), std::to_string(i * 7 + round));
      EXPECT_EQ(Raw(doc, "S" + std::to_string(i), "K"), std::to_string(i * 7 + round));
    }
  }
}

TEST(IniDocument, KeysAskedOutOfFileOrderAreStillFound) {
  IniDocument doc;
  doc.Parse("[A]\nA=1\nB=2\nC=3\nb=4\n");
  for (const char* k : {"C", "A", "B", "C", "C", "b", "a"}) {
    std::string_view raw;
    ASSERT_TRUE(doc.Find("A", k, &raw)) << k;
  }
  EXPECT_EQ(Raw(doc, "A", "b"), "2");
  EXPECT_EQ(Raw(doc, "A", "C"), "3");
  EXPECT_EQ(Raw(doc, "A", "D"), "<absent>");
}

}  // namespace
