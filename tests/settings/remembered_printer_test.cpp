// [PRINTER] NAME, the spooler's queue name in UTF-8, in each encoding the
// store writes: a name comes back as it was written, and one that the file
// cannot give back is not kept as another name.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "settings/settings_test_util.h"
#include "support/utf16_bytes.h"

namespace {

using settings::ReadRememberedPrinter;
using settings::WriteRememberedPrinter;
using settings_test::ReadBytes;
using settings_test::WriteBytes;

enum class Form { kCp949, kUtf8, kUtf16Le, kUtf16Be };

// A file's bytes for `ascii` (an ASCII part) followed by `name8` / `name16`
// (the same text in UTF-8 and UTF-16) and `tail` (ASCII).
std::string InFile(Form form, std::string_view ascii, std::string_view name8,
                   std::u16string_view name16, std::string_view tail = "") {
  if (form == Form::kCp949) return std::string(ascii) + std::string(name8) + std::string(tail);
  if (form == Form::kUtf8)
    return "\xEF\xBB\xBF" + std::string(ascii) + std::string(name8) + std::string(tail);
  std::u16string units(ascii.begin(), ascii.end());
  units += name16;
  units.append(tail.begin(), tail.end());
  return testsupport::Utf16File(units, form == Form::kUtf16Be);
}

const char* FormName(Form f) {
  switch (f) {
    case Form::kCp949:
      return "code page 949";
    case Form::kUtf8:
      return "UTF-8 with mark";
    case Form::kUtf16Le:
      return "UTF-16LE";
    case Form::kUtf16Be:
      return "UTF-16BE";
  }
  return "";
}

constexpr Form kForms[] = {Form::kCp949, Form::kUtf8, Form::kUtf16Le, Form::kUtf16Be};

class RememberedPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    settings::DropProfileCache();
  }
  void TearDown() override { settings::DropProfileCache(); }
  void Write(const std::string& bytes) {
    settings::DropProfileCache();
    WriteBytes(ini, bytes);
  }

  settings_test::TempDir dir;
  std::string ini = dir.File("varini");
};

struct Name {
  std::string utf8;
  std::u16string utf16;
};
const Name kNames[] = {
    {"\xED\x95\x9C\xEA\xB8\x80", u"한글"},  // code page 949 holds it
    {"Caf\xC3\xA9", u"Café"},               // code page 949 does not
    {"laser-2", u"laser-2"},
};

// The exact bytes after the name is written (a new section at the end, in the
// file's encoding; a code page 949 file holds the UTF-8 bytes as it always
// did), the name read back after a fresh parse, and the other keys untouched.
// A second name replaces the first in place.
TEST_F(RememberedPrinterTest, ANameComesBackInEveryEncodingTheStoreWrites) {
  for (Form form : kForms) {
    for (const Name& n : kNames) {
      SCOPED_TRACE(std::string(FormName(form)) + " " + n.utf8);
      const std::string before = InFile(form, "[LAYOUT]\r\nPAGECOUNT=3\r\n", "", u"");
      Write(before);
      WriteRememberedPrinter(ini, n.utf8);
      EXPECT_EQ(ReadBytes(ini), InFile(form, "[LAYOUT]\r\nPAGECOUNT=3\r\n\r\n[PRINTER]\r\nNAME=",
                                       n.utf8, n.utf16, "\r\n"));
      settings::DropProfileCache();
      EXPECT_EQ(ReadRememberedPrinter(ini), n.utf8);
      EXPECT_EQ(settings::GetProfileInt("LAYOUT", "PAGECOUNT", 0, ini), 3);

      WriteRememberedPrinter(ini, "B\xC3\xBCro");
      EXPECT_EQ(ReadBytes(ini), InFile(form, "[LAYOUT]\r\nPAGECOUNT=3\r\n\r\n[PRINTER]\r\nNAME=",
                                       "B\xC3\xBCro", u"Büro", "\r\n"));
      settings::DropProfileCache();
      EXPECT_EQ(ReadRememberedPrinter(ini), "B\xC3\xBCro");
    }
  }
}

// Files written before: a code page 949 file's NAME is read as its bytes; a
// Unicode file's NAME by its characters, also those code page 949 lacks (which
// the program's code page 949 reader sees as "?"), and rewriting the same name
// leaves the file as it was.
TEST_F(RememberedPrinterTest, ANameInAnExistingFileIsReadByItsCharacters) {
  for (Form form : kForms) {
    SCOPED_TRACE(FormName(form));
    const std::string file =
        InFile(form, "[PRINTER]\r\nNAME = ", "Caf\xC3\xA9", u"Café", "  \r\n[LAYOUT]\r\n");
    Write(file);
    EXPECT_EQ(ReadRememberedPrinter(ini), "Caf\xC3\xA9");
    EXPECT_EQ(settings::GetProfileString("PRINTER", "NAME", ini),
              form == Form::kCp949 ? "Caf\xC3\xA9" : "Caf?");
    const auto writes = settings::GetProfileStats().writes;
    WriteRememberedPrinter(ini, "Caf\xC3\xA9");
    EXPECT_EQ(settings::GetProfileStats().writes, writes);
    EXPECT_EQ(ReadBytes(ini), file);
  }
}

// A name that would not read back as it was written is not kept in its place
// (where it could read as another printer's name, or the old name stay): NAME
// is emptied, so the next start takes the default. A code page 949 file holds
// any bytes, so there only a line end or surrounding blanks are refused.
TEST_F(RememberedPrinterTest, ANameTheFileCannotGiveBackIsNotKept) {
  struct Case {
    Form form;
    std::string name;
    std::string read;  // after writing `name` over "alpha"
  };
  const Case cases[] = {
      {Form::kUtf16Le, "caf\xE9", ""},       // Latin-1 bytes, no UTF-8
      {Form::kUtf16Be, "\xED\x95", ""},      // half a character
      {Form::kUtf8, "x\xFF", ""},            // a byte UTF-8 never has
      {Form::kCp949, "caf\xE9", "caf\xE9"},  // bytes as they are
      {Form::kCp949, "alpha\rbeta", ""},     // would be cut at the line end
      {Form::kUtf16Le, "alpha\nbeta", ""},   // likewise
      {Form::kUtf8, " alpha", ""},           // would read without its blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormName(c.form)) + " " + c.name);
    Write(InFile(c.form, "[PRINTER]\r\nNAME=alpha\r\n", "", u""));
    WriteRememberedPrinter(ini, c.name);
    settings::DropProfileCache();
    EXPECT_EQ(ReadRememberedPrinter(ini), c.read);
    if (c.read.empty()) {
      EXPECT_EQ(ReadBytes(ini), InFile(c.form, "[PRINTER]\r\nNAME=\r\n", "", u""));
    }
  }
}

}  // namespace
