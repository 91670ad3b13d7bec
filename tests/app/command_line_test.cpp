// The options, the readable form of a document, the preselected printer and
// what a run reports, without a window and without a scheduler.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/command_line.h"
#include "app/command_line_run.h"
#include "app/document_text.h"
#include "printer/command_stream.h"
#include "printer/memory_spooler.h"
#include "settings/profile_store.h"
#include "support/temp_dir.h"
#include "support/utf16_bytes.h"

namespace {

using app::Action;
using app::ParseCommandLine;

// One command line and the action it must parse to. The message is compared as a substring, so a
// row pins just the words that tell its mistake apart.
struct ParseCase {
  std::vector<std::string> args;
  Action action;
  std::string errorPart;  // for UsageError: a part of the message
};

TEST(ParseCommandLine, ActionsToolkitOptionsAndMistakes) {
  const std::vector<ParseCase> cases = {
      {{}, Action::Window, ""},
      // The toolkit's own options still open the window, with their values.
      {{"-platform", "offscreen"}, Action::Window, ""},
      {{"--style=fusion", "-reverse", "-display", ":1"}, Action::Window, ""},
      {{"--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--set"}, Action::Set, ""},
      {{"--release", "--printer", "a"}, Action::Release, ""},
      {{"--server=h:631", "--list-printers"}, Action::ListPrinters, ""},
      // Help wins over what follows it, not over a mistake before it.
      {{"--set", "--help", "--bogus"}, Action::Help, ""},
      {{"--bogus", "--help"}, Action::UsageError, "unknown option '--bogus'"},
      {{"-platform", "offscreen", "--set"}, Action::UsageError, "unknown option '-platform'"},
      {{"--set", "--printer"}, Action::UsageError, "option '--printer' needs an argument"},
      {{"--set", "--settings="}, Action::UsageError, "'--settings' needs a non-empty argument"},
      {{"--set", "--release"}, Action::UsageError, "cannot be combined"},
      {{"--set", "--list-printers"}, Action::UsageError, "cannot be combined"},
      {{"--dry-run"}, Action::UsageError, "no action given"},
      {{"--set", "now"}, Action::UsageError, "unexpected argument 'now'"},
      // -h is --help; it takes no value and is no toolkit option.
      {{"-h"}, Action::Help, ""},
      {{"--release", "-h", "--list-printers"}, Action::Help, ""},
      {{"-h=1"}, Action::UsageError, "unknown option '-h=1'"},
      {{"-platform", "offscreen", "-h"}, Action::UsageError, "unknown option '-platform'"},
      // Options that do not belong to the action given, in either order.
      {{"--list-printers", "--dry-run"}, Action::UsageError, "'--dry-run' goes with"},
      {{"--list-printers", "--printer", "a"}, Action::UsageError, "'--printer' goes with"},
      {{"--list-printers", "--settings", "p.ini"}, Action::UsageError, "'--settings' goes with"},
      {{"--settings=p.ini", "--list-printers"}, Action::UsageError, "'--settings' goes with"},
      {{"--printer", "a", "--list-printers"}, Action::UsageError, "'--printer' goes with"},
      {{"--dry-run", "--server", "h", "--list-printers"},
       Action::UsageError,
       "'--dry-run' goes with"},
      {{"--printer", "a"}, Action::UsageError, "no action given"},
      {{"--settings", "p.ini", "--dry-run"}, Action::UsageError, "no action given"},
      {{"--server", "h"}, Action::UsageError, "no action given"},
      {{"--set=1"}, Action::UsageError, "unknown option '--set=1'"},
  };
  for (const ParseCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const app::CommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    if (!c.errorPart.empty()) {
      EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
  }
}

// The printers arrive as a, b, a and must come out as {a, b}: a repeat is dropped and the order of
// first mention is kept. "--set" stands between value options to show that the action need not
// come first.
TEST(ParseCommandLine, ValuesInBothFormsAndEachPrinterOnce) {
  const app::CommandLine c =
      ParseCommandLine({"--printer", "a", "--set", "--printer=b", "--printer", "a", "--settings",
                        "p.ini", "--server=h:8631", "--dry-run"});
  EXPECT_EQ(c.action, Action::Set);
  EXPECT_EQ(c.printers, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(c.hasSettings);
  EXPECT_EQ(c.settings, "p.ini");
  EXPECT_EQ(c.server, "h:8631");
  EXPECT_TRUE(c.dryRun);
}

// -U and -E as lp has them, each in its long form too; a user name needs a
// value, and there is no option of any form for a password.
TEST(ParseCommandLine, UserAndEncryptionAsLpTakesThem) {
  const app::CommandLine shortForms = ParseCommandLine({"--set", "-U", "kim", "-E"});
  EXPECT_EQ(shortForms.action, Action::Set);
  EXPECT_EQ(shortForms.user, "kim");
  EXPECT_TRUE(shortForms.encrypt);
  const app::CommandLine longForms =
      ParseCommandLine({"--user=lee", "--encrypt", "--list-printers"});
  EXPECT_EQ(longForms.action, Action::ListPrinters);
  EXPECT_EQ(longForms.user, "lee");
  EXPECT_TRUE(longForms.encrypt);
  EXPECT_FALSE(ParseCommandLine({"--release"}).encrypt);
  EXPECT_EQ(ParseCommandLine({"--set", "-U"}).error, "option '-U' needs an argument");
  EXPECT_EQ(ParseCommandLine({"--set", "--user="}).error,
            "option '--user' needs a non-empty argument");
  EXPECT_EQ(ParseCommandLine({"--set", "-E=1"}).action, Action::UsageError);
  EXPECT_EQ(ParseCommandLine({"--set", "--password", "x"}).error, "unknown option '--password'");
  const std::string help = app::HelpText();
  for (const char* word : {"-U, --user NAME", "-E, --encrypt"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

// The number before K says how many of the following bytes are watermark text, and only those are
// converted to UTF-8. In the second row 7K covers six bytes for three syllables plus one
// backslash, which is doubled in the output. In the fourth row 2K ends the text after the two \xff
// bytes, so the next \x1b starts a command of its own.
TEST(ReadableDocument, ControlBytesEscapedAndWatermarkTextInUtf8) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {varnel::ResetStream(), "\\x1b+7;0;0;0;0*\\x1b+8;0;0*\\x1b+3;3K"},
      // "가나다" and a backslash in the text; the length counts bytes.
      {"\x1b+4;1;1;20;100;45;30;0;0;0;7K\xb0\xa1\xb3\xaa\xb4\xd9\\",
       "\\x1b+4;1;1;20;100;45;30;0;0;0;7K가나다\\\\"},
      // A control byte inside the text, and a lead byte without its trail byte.
      {"\x1b+4;2;0;20;60;0;60;0;0;0;3KA\x01\xb0", "\\x1b+4;2;0;20;60;0;60;0;0;0;3KA\\x01\\xb0"},
      // Two bytes that are no character stay bytes; the next command is read again.
      {"\x1b+4;1;1;20;1;0;0;0;0;0;2K\xff\xff\x1b+3;3K",
       "\\x1b+4;1;1;20;1;0;0;0;0;0;2K\\xff\\xff\\x1b+3;3K"},
      // Bytes above ASCII outside a watermark's text are not converted.
      {"\xb0\xa1", "\\xb0\\xa1"},
  };
  for (const auto& [doc, readable] : cases) EXPECT_EQ(app::ReadableDocument(doc), readable);
}

// The dry run converts a watermark's text without Qt; every pair of a lead
// byte with any second byte reads as the widgets' "windows-949" reads it: the
// one character it gives, or, when it gives none, the two bytes as they are.
TEST(ReadableDocument, EveryDoubleByteCodeReadsAsTheWidgetsReadIt) {
  const std::string command = "\x1b+4;1;1;20;100;45;30;0;0;0;2K";
  const std::string shown = "\\x1b+4;1;1;20;100;45;30;0;0;0;2K";
  auto asBytes = [](unsigned char b) {
    if (b == '\\') return std::string("\\\\");
    if (b >= 0x20 && b < 0x7f) return std::string(1, char(b));
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    return std::string(hex);
  };
  QStringDecoder widgets("windows-949");
  ASSERT_TRUE(widgets.isValid());
  std::string differences;
  int count = 0;
  for (int lead = 0x81; lead <= 0xfe; ++lead) {
    for (int trail = 0; trail <= 0xff; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      const QString text = widgets.decode(QByteArrayView(pair, 2));
      widgets.resetState();
      const bool one = text.size() == 1 && text[0] != QChar::ReplacementCharacter;
      const std::string expected =
          shown + (one ? text.toStdString() : asBytes(lead) + asBytes(trail));
      const std::string got = app::ReadableDocument(command + std::string(pair, 2));
      if (got != expected && ++count <= 10)
        differences +=
            got.substr(shown.size()) + " instead of " + expected.substr(shown.size()) + "\n";
    }
  }
  EXPECT_EQ(count, 0) << differences;
}

// Gives each test its own settings file in a temporary folder; the tests of whole runs below use
// it too, passing the path through "--settings".
class PreselectedPrinterTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a folder to write in.
  void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
  void Write(const std::string& content) {
    std::ofstream(m_path, std::ios::binary) << content;
    // The same path is rewritten from case to case, so the cached profile has to go or a later
    // read could return the earlier content. The temporary stream above is already closed at this
    // point, so the new bytes are in the file.
    settings::DropProfileCache();
  }
  testsupport::TempDir m_dir{"varnel-cli"};
  // Must stay declared after m_dir: members are initialised in declaration order, and this one
  // calls into it.
  const std::string m_path = m_dir.File("varnel.ini");
};

using testsupport::Utf16File;

TEST_F(PreselectedPrinterTest, RememberedWhileListedElseTheDefault) {
  const std::string hangul = "\xed\x95\x9c\xea\xb8\x80";  // 한글
  const std::vector<varnel::PrinterInfo> printers = {
      {"alpha", false}, {"beta", true}, {"b\xc3\xbcro", false}, {hangul, false}};
  struct Case {
    std::string file;
    std::vector<varnel::PrinterInfo> printers;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"", printers, "beta"},
      {"[PRINTER]\r\nNAME=alpha\r\n", printers, "alpha"},
      {"[PRINTER]\r\nNAME=b\xc3\xbcro\r\n", printers, "b\xc3\xbcro"},
      // A Unicode file holds the characters of the name.
      {Utf16File(u"[PRINTER]\r\nNAME=한글\r\n", false), printers, hangul},
      {Utf16File(u"[PRINTER]\r\nNAME=büro\r\n", true), printers, "b\xc3\xbcro"},
      {"\xEF\xBB\xBF[PRINTER]\r\nNAME=" + hangul + "\r\n", printers, hangul},
      {"[PRINTER]\r\nNAME=gone\r\n", printers, "beta"},
      {"[PRINTER]\r\nNAME=gone\r\n", {{"alpha", false}}, ""},
      {"[PRINTER]\r\nNAME=alpha\r\n", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    EXPECT_EQ(app::PreselectedPrinter(c.printers, m_path), c.expected);
  }
}

// The rejected printer is named first on purpose: a run that stopped at the first failure would
// leave "alpha" without its job. One failure is enough for status 1, even though the other
// delivery succeeds.
TEST_F(PreselectedPrinterTest, EachPrinterThatFailsGetsItsLineAndTheOthersStillGetTheirs) {
  // The test keeps its own shared pointer so that it can look at the recorded jobs after the run.
  auto spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  spooler->Reject("beta");
  Write("");
  std::ostringstream out, err;
  const int status =
      app::RunCommandLine(ParseCommandLine({"--release", "--printer", "beta", "--printer", "alpha",
                                            "--settings", m_path}),
                          out, err, spooler);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "varnel: beta: not delivered: the queue does not accept jobs\n");
  // Fatal on a wrong count, because the next lines index the first job.
  ASSERT_EQ(spooler->jobs().size(), 1u);
  EXPECT_EQ(spooler->jobs()[0].printer, "alpha");
  EXPECT_EQ(spooler->jobs()[0].bytes, varnel::ResetStream());
}

// "alpha" is listed but is not the default, and the empty file remembers no name, so there is
// nothing to fall back on; a lone printer is not chosen just for being the only one.
TEST_F(PreselectedPrinterTest, WithoutAPrinterNamedOrADefaultNothingIsSentAndTheStatusIsOne) {
  auto spooler =
      std::make_shared<varnel::MemorySpooler>(std::vector<varnel::PrinterInfo>{{"alpha", false}});
  Write("");
  std::ostringstream out, err;
  EXPECT_EQ(
      app::RunCommandLine(ParseCommandLine({"--set", "--settings", m_path}), out, err, spooler), 1);
  EXPECT_EQ(err.str(), "varnel: no printer named, and the spooler has no default printer\n");
  EXPECT_EQ(spooler->calls(), 0);
}

// A watermark of a Unicode settings file reaches the printer in code page 949,
// exactly as from a code page 949 file: "가나다" as its 6 bytes, not as 9 bytes
// of UTF-8, and not lost in a UTF-16BE file.
TEST_F(PreselectedPrinterTest, AWatermarkOfAUnicodeFileIsSentInCodePage949) {
  const std::string head = "[LAYOUT]\r\nWM1CHK=1\r\n[WM1]\r\nMSG=";
  const std::string tail = "\r\n[TAB1]\r\nLIST=1\r\nANGLE=45\r\n";
  const std::u16string head16(head.begin(), head.end()), tail16(tail.begin(), tail.end());
  const std::string files[] = {
      head + "\xb0\xa1\xb3\xaa\xb4\xd9" + tail,  // code page 949
      "\xEF\xBB\xBF" + head + "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4" + tail,
      Utf16File(head16 + u"가나다" + tail16, false),
      Utf16File(head16 + u"가나다" + tail16, true),
  };
  std::vector<std::string> sent;
  for (const std::string& file : files) {
    auto spooler =
        std::make_shared<varnel::MemorySpooler>(std::vector<varnel::PrinterInfo>{{"alpha", true}});
    Write(file);
    std::ostringstream out, err;
    EXPECT_EQ(
        app::RunCommandLine(ParseCommandLine({"--set", "--settings", m_path}), out, err, spooler),
        0)
        << err.str();
    std::string bytes;
    for (const auto& job : spooler->jobs()) bytes += job.bytes;
    sent.push_back(bytes);
  }
  EXPECT_NE(sent[0].find("6K\xb0\xa1\xb3\xaa\xb4\xd9"), std::string::npos) << sent[0];
  for (std::size_t i = 1; i < std::size(files); ++i) EXPECT_EQ(sent[i], sent[0]) << i;
}

TEST_F(PreselectedPrinterTest, DryRunPrintsEachPrintersDocumentsAndSendsNothing) {
  auto spooler = std::make_shared<varnel::MemorySpooler>(
      std::vector<varnel::PrinterInfo>{{"alpha", false}, {"beta", true}});
  // PAGECOUNT is an index, not a number of pages: 1 comes out as 2 in the +7 command below.
  // BINDSIZE=12 is the last value of +8.
  Write("[LAYOUT]\r\nPAGECOUNT=1\r\nBINDCHK=1\r\nBINDSIZE=12\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(app::RunCommandLine(ParseCommandLine({"--set", "--dry-run", "--settings", m_path,
                                                  "--printer", "alpha", "--printer", "beta"}),
                                out, err, spooler),
            0);
  // Each document takes one line, indented by two spaces under its printer's name: first the
  // reset, then the layout. No watermark is switched on in the file, so no third line follows, and
  // both printers get the same text.
  const std::string docs =
      "  \\x1b+7;0;0;0;0*\\x1b+8;0;0*\\x1b+3;3K\n"
      "  \\x1b+7;2;0;0;0*\\x1b+8;1;12*\n";
  EXPECT_EQ(out.str(), "alpha\n" + docs + "beta\n" + docs);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(spooler->calls(), 0);
}

}  // namespace
