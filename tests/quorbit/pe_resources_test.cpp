// Reads the Windows executables of quorbit's cross build and checks what they carry: the dialog
// template 102 byte for byte, the one icon 130, the Korean language of the resources, the
// subsystem and the platform calls the program is built on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Resource type numbers of the Windows format. A group icon only lists its images; each image is a
// resource of type kRtIcon.
constexpr std::uint16_t kRtIcon = 3, kRtDialog = 5, kRtGroupIcon = 14;

// Holds the whole file in memory. The constructor reads the headers and the section table, which
// Resources later needs to turn addresses into file offsets. Check valid() first: it stays false
// for a file that is too short, has no PE signature or has no resources.
class PeFile {
 public:
  explicit PeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes_.size() < 0x40) return;
    const std::uint32_t pe = U32(0x3C);
    // The offset at 0x3C leads to the signature. The 24 bytes are its 4 and the 20 of the file
    // header, after which the optional header starts.
    if (pe + 24 > bytes_.size() || std::memcmp(&bytes_[pe], "PE\0\0", 4) != 0) return;
    machine_ = U16(pe + 4);
    const std::uint16_t sections = U16(pe + 6);
    const std::uint32_t optional = pe + 24;
    const std::uint16_t magic = U16(optional);
    subsystem_ = U16(optional + 68);
    // The directories start at 112 in a 64-bit image (magic 0x20B) and at 96 in a 32-bit one.
    // Entry 2, at 8 bytes each, is the resources: 112 + 16 = 128.
    const std::uint32_t directories = optional + (magic == 0x20B ? 112 : 96);
    resourceRva_ = U32(directories + 2 * 8);
    // The section table follows the optional header, whose size is at pe + 20. Size in memory and
    // size in the file can differ, so the larger one bounds the section.
    for (std::uint32_t s = optional + U16(pe + 20), i = 0; i < sections; ++i, s += 40)
      sections_.push_back({U32(s + 12), std::max(U32(s + 8), U32(s + 16)), U32(s + 20)});
    valid_ = resourceRva_ != 0;
  }

  bool valid() const { return valid_; }
  std::uint16_t machine() const { return machine_; }
  std::uint16_t subsystem() const { return subsystem_; }
  // A plain byte search: it shows that a name or text is in the file, not that it is used.
  bool Contains(const std::string& text) const {
    return std::search(bytes_.begin(), bytes_.end(), text.begin(), text.end()) != bytes_.end();
  }

  struct Resource {
    std::uint16_t id;
    std::uint16_t language;
    std::string data;
  };
  // Every resource of a type with a numeric id, in the directory's order.
  std::vector<Resource> Resources(std::uint16_t type) const {
    std::vector<Resource> found;
    // The tree has three levels: type, id, language. Offsets in it count from the root, and the
    // top bit only marks a subdirectory, so it is masked off. The final entry holds the data's
    // address, which goes through Offset, and then its size.
    const std::uint32_t root = Offset(resourceRva_);
    for (const auto& [typeId, typeDir] : Entries(root)) {
      if (typeId != type) continue;
      for (const auto& [id, nameDir] : Entries(root + (typeDir & 0x7FFFFFFF))) {
        for (const auto& [language, dataEntry] : Entries(root + (nameDir & 0x7FFFFFFF))) {
          const std::uint32_t entry = root + dataEntry;
          const std::uint32_t data = Offset(U32(entry));
          found.push_back(
              {std::uint16_t(id), std::uint16_t(language),
               std::string(bytes_.begin() + data, bytes_.begin() + data + U32(entry + 4))});
        }
      }
    }
    return found;
  }

 private:
  struct Section {
    std::uint32_t rva, size, file;
  };

  std::uint16_t U16(std::size_t at) const { return std::uint16_t(Byte(at) | Byte(at + 1) << 8); }
  std::uint32_t U32(std::size_t at) const { return U16(at) | std::uint32_t(U16(at + 2)) << 16; }
  std::uint8_t Byte(std::size_t at) const {
    // Past the end reads as 0, so header fields of a truncated file come out as zeros.
    return at < bytes_.size() ? std::uint8_t(bytes_[at]) : 0;
  }

  std::uint32_t Offset(std::uint32_t rva) const {
    for (const Section& s : sections_)
      if (rva >= s.rva && rva < s.rva + s.size) return rva - s.rva + s.file;
    return 0;
  }
  // (id, offset) of the numeric entries of one resource directory.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Entries(std::uint32_t directory) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    const std::uint32_t named = U16(directory + 12), numbered = U16(directory + 14);
    // Named entries come first and are skipped. With one named and two numbered, i is 1 and 2, at
    // 24 and 32 bytes into the directory.
    for (std::uint32_t i = named; i < named + numbered; ++i)
      entries.emplace_back(U32(directory + 16 + 8 * i), U32(directory + 20 + 8 * i));
    return entries;
  }

  std::string bytes_;
  std::vector<Section> sections_;
  std::uint32_t resourceRva_ = 0;
  std::uint16_t machine_ = 0, subsystem_ = 0;
  bool valid_ = false;
};

// A little-endian reader over one resource.
class Reader {
 public:
  explicit Reader(const std::string& data) : data_(data) {}
  // at() throws past the end, so a short resource fails the test. The casts to unsigned keep bytes
  // from 0x80 up from being sign-extended.
  std::uint16_t Word() {
    const std::uint16_t w =
        std::uint16_t(std::uint8_t(data_.at(at_)) | std::uint8_t(data_.at(at_ + 1)) << 8);
    at_ += 2;
    return w;
  }
  std::uint32_t Dword() { return Word() | std::uint32_t(Word()) << 16; }
  std::int16_t Short() { return std::int16_t(Word()); }
  std::uint8_t Byte() { return std::uint8_t(data_.at(at_++)); }
  std::u16string String() {
    std::u16string s;
    for (char16_t c; (c = char16_t(Word())) != 0;) s += c;
    return s;
  }
  // A name or ordinal field: 0xFFFF and a number, or a string ("" when absent).
  std::u16string NameOrOrdinal() {
    // This word is the marker, the terminator of an empty string or already the first character,
    // which is why it is put in front of the rest.
    const std::uint16_t first = Word();
    if (first == 0) return u"";
    if (first == 0xFFFF) return u"#" + std::u16string(1, char16_t(Word()));
    std::u16string s(1, char16_t(first));
    return s + String();
  }
  // Rounds up to a multiple of 4 from the start of the resource: 13 becomes 16, and 16 stays.
  void AlignDword() { at_ = (at_ + 3) & ~std::size_t(3); }
  bool AtEnd() const { return at_ >= data_.size(); }

 private:
  // A reference, so the resource's string must outlive the reader.
  const std::string& data_;
  std::size_t at_ = 0;
};

struct Build {
  const char* arch;
  const char* exe;
  std::uint16_t machine;
};

void PrintTo(const Build& build, std::ostream* out) {
  *out << build.arch << " " << build.exe;
}

class QuorbitExe : public testing::TestWithParam<Build> {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, so the tests may use pe_
  // without checking it. An empty path means that this build was not made.
  void SetUp() override {
    if (std::string(GetParam().exe).empty())
      GTEST_SKIP() << "no " << GetParam().arch
                   << " mingw-w64 compiler: the Windows build was left out";
    pe_.emplace(GetParam().exe);
    ASSERT_TRUE(pe_->valid()) << GetParam().exe;
  }
  std::optional<PeFile> pe_;
};

TEST_P(QuorbitExe, IsAWindowsGuiProgramForItsMachine) {
  EXPECT_EQ(pe_->machine(), GetParam().machine);
  EXPECT_EQ(pe_->subsystem(), 2);  // IMAGE_SUBSYSTEM_WINDOWS_GUI
}

TEST_P(QuorbitExe, CallsThePlatformDirectly) {
  for (const char* name :
       {"GetVersionExA", "WinExec", "MessageBoxA", "DialogBoxParamA", "GetModuleFileNameA"})
    EXPECT_TRUE(pe_->Contains(name)) << name;
  EXPECT_FALSE(pe_->Contains("MFC")) << "no dialog class library";
  // Nothing that the 95/98/ME family lacks, as the C++ library's run time would bring in.
  for (const char* name :
       {"GetTickCount64", "AddVectoredExceptionHandler", "TryEnterCriticalSection"})
    EXPECT_FALSE(pe_->Contains(name)) << name;
  EXPECT_TRUE(pe_->Contains("./BIN/SOLVANT.exe"));
  EXPECT_TRUE(pe_->Contains("./BIN/MERIDAX.exe"));
  // The same bytes as kUnsupported in launch_decision_test.cpp; a change to the message must reach
  // both.
  EXPECT_TRUE(pe_->Contains(
      "\xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 OS \xC0\xD4\xB4\xCF\xB4\xD9."));
}

TEST_P(QuorbitExe, HasTheOneIcon130AndNoIcon128) {
  const auto groups = pe_->Resources(kRtGroupIcon);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].id, 130);
  EXPECT_EQ(groups[0].language, 0x0412);
  Reader group(groups[0].data);
  // The header is a reserved 0, type 1 for icons and the image count. Each image then takes 14
  // bytes, and the loop also reads the fields it does not check, to stay in step.
  EXPECT_EQ(group.Word(), 0);
  EXPECT_EQ(group.Word(), 1);
  const std::uint16_t images = group.Word();
  EXPECT_EQ(images, 2);
  EXPECT_EQ(pe_->Resources(kRtIcon).size(), images);
  std::vector<int> sizes;
  for (int i = 0; i < images; ++i) {
    sizes.push_back(group.Byte());
    group.Byte();  // height
    EXPECT_EQ(group.Byte(), 16) << "16 colours";
    group.Byte();
    group.Word();
    EXPECT_EQ(group.Word(), 4) << "bits per pixel";
    group.Dword();
    group.Word();
  }
  EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
}

TEST_P(QuorbitExe, HasDialog102AsTheLauncherShowsIt) {
  const auto dialogs = pe_->Resources(kRtDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].id, 102);
  EXPECT_EQ(dialogs[0].language, 0x0412);  // Korean

  // Fields are read in the order they are stored, and each call moves the reader on, so no line
  // can be dropped or moved.
  Reader t(dialogs[0].data);
  EXPECT_EQ(t.Word(), 1);  // DLGTEMPLATEEX
  EXPECT_EQ(t.Word(), 0xFFFF);
  EXPECT_EQ(t.Dword(), 0u);  // help id
  EXPECT_EQ(t.Dword(), 0x00040000u) << "WS_EX_APPWINDOW";
  const std::uint32_t style = t.Dword();
  // WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, and no WS_SYSMENU.
  EXPECT_EQ(style, 0x80000000u | 0x10000000u | 0x00C00000u | 0x80u | 0x40u);
  EXPECT_EQ(style & 0x00080000u, 0u);
  EXPECT_EQ(t.Word(), 1) << "one control";
  EXPECT_EQ(t.Short(), 0);
  EXPECT_EQ(t.Short(), 0);
  EXPECT_EQ(t.Short(), 154);
  EXPECT_EQ(t.Short(), 34);
  EXPECT_EQ(t.NameOrOrdinal(), u"") << "no menu";
  EXPECT_EQ(t.NameOrOrdinal(), u"") << "the standard dialog class";
  EXPECT_EQ(t.String(), u"DORRIN");
  // The font fields are there only because the style has DS_SETFONT, 0x40.
  EXPECT_EQ(t.Word(), 9) << "points";
  t.Word();  // weight
  t.Byte();  // italic
  t.Byte();  // character set
  EXPECT_EQ(t.String(), u"\uAD74\uB9BC") << "the face name 굴림";

  // Each control starts on a 4-byte boundary, while the strings before it end anywhere.
  t.AlignDword();
  EXPECT_EQ(t.Dword(), 0u);  // help id
  EXPECT_EQ(t.Dword(), 0u);  // extended style
  // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER
  EXPECT_EQ(t.Dword(), 0x40000000u | 0x10000000u | 0x00020000u | 0x1u);
  EXPECT_EQ(t.Short(), 7);
  EXPECT_EQ(t.Short(), 7);
  EXPECT_EQ(t.Short(), 140);
  EXPECT_EQ(t.Short(), 20);
  EXPECT_EQ(t.Dword(), 0xFFFFFFFFu) << "IDC_STATIC";
  // 0x0082 is the number of the predefined static class, stored in place of a name.
  EXPECT_EQ(t.NameOrOrdinal(), u"#\x0082") << "a static control";
  EXPECT_EQ(t.NameOrOrdinal(), u"Printer install program is launching...\nPlease Wait...");
  EXPECT_EQ(t.Word(), 0) << "no creation data";
}

// The QUORBIT_EXE macros give each program's path, or "" when it was not built. The last value is
// the machine number expected in the file header.
INSTANTIATE_TEST_SUITE_P(Builds, QuorbitExe,
                         testing::Values(Build{"x86_64", QUORBIT_EXE_X86_64, 0x8664},
                                         Build{"i686", QUORBIT_EXE_I686, 0x014C}),
                         [](const auto& info) { return std::string(info.param.arch); });

}  // namespace
