// The main dialog run by an unprivileged user (uid and gid 65534) on settings
// files and folders it may not read or write: it opens with sane values, Set
// works, it ends normally, and the file and its folder are left exactly as
// they were. Where the user may write the file, the run saves it: through a
// temporary file in a writable folder, in place in a folder the user may not
// write (a shared file set up by an administrator) and for another user's
// file, whose owner, group and mode stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "process_util.h"

#ifndef HARDENING_WIZARD_CHILD
#error "HARDENING_WIZARD_CHILD must name the child program"
#endif

namespace {

using hardening::Listing;
using hardening::ReadAll;
using hardening::ScratchDir;
using hardening::WriteAll;

constexpr uid_t kNobody = 65534;
constexpr uid_t kRoot = 0;

const char kFile[] =
    "; hand-written\n[LAYOUT]\nPAGECOUNT=2\nBORDER=1\nWM1CHK=1\n[WM1]\nMSG=Draft\nANGLE=30\n"
    "[TAB1]\nLIST=1\nANGLE=30\n[Extra]\nKEY=value\n";

struct Case {
  const char* name;
  int fileMode;  // -1: no file
  uid_t fileOwner;
  int folderMode;
  bool mayChange;  // the user may write here: the run saves
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"UnreadableFile", 0000, kRoot, 0755, false},
    {"WriteOnlyFile", 0200, kNobody, 0755, false},
    {"ReadOnlyFile", 0444, kNobody, 0755, false},
    {"SomeoneElsesFileInOwnFolder", 0644, kRoot, 0755, false},
    {"WritableFileInReadOnlyFolder", 0644, kNobody, 0555, true},
    {"ReadOnlyFolderWithoutFile", -1, kNobody, 0555, false},
    {"ReadOnlyFileInReadOnlyFolder", 0444, kNobody, 0555, false},
    {"WritableFileAndFolder", 0644, kNobody, 0755, true},
    // Another user's shared file: written in place, keeping its owner.
    {"SomeoneElsesWritableFileInAStickyFolder", 0666, kRoot, 01777, true},
    {"SomeoneElsesWritableFileInASharedFolder", 0666, kRoot, 0777, true},
};

class UnprivilegedTest : public testing::TestWithParam<Case> {};

TEST_P(UnprivilegedTest, RunsAndLeavesWhatItMayNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files another user cannot read";
  const Case& c = GetParam();
  ScratchDir scratch;
  // The user's own folders for what Qt and fontconfig want to keep.
  for (const char* sub : {"home", "runtime"}) {
    const std::string dir = scratch / sub;
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
  }
  const std::string folder = scratch / "settings";
  const std::string path = folder + "/varini";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  if (c.fileMode >= 0) {
    WriteAll(path, kFile);
    ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
  }
  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
  const auto before = Listing(folder);
  struct stat fileBefore {};
  stat(path.c_str(), &fileBefore);

  std::string output;
  const int status = hardening::Run({HARDENING_WIZARD_CHILD, path, std::to_string(kNobody)},
                                    {{"HOME", scratch / "home"},
                                     {"XDG_CONFIG_HOME", scratch / "home/.config"},
                                     {"XDG_CACHE_HOME", scratch / "home/.cache"},
                                     {"XDG_RUNTIME_DIR", scratch / "runtime"},
                                     {"QT_QPA_PLATFORM", "offscreen"}},
                                    &output);
  EXPECT_EQ(status, 0) << output;

  const auto after = Listing(folder);
  if (c.mayChange) {
    ASSERT_EQ(after.size(), 1u) << "a temporary file was left behind";
    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, static_cast<unsigned>(c.fileMode));
    EXPECT_EQ(now.st_uid, c.fileOwner);
    EXPECT_EQ(now.st_gid, fileBefore.st_gid);
    if (c.folderMode == 0555 || c.fileOwner != kNobody) {
      EXPECT_EQ(now.st_ino, fileBefore.st_ino) << "not written in place";
    }
    const std::string saved = ReadAll(path);
    EXPECT_NE(saved, kFile);
    EXPECT_NE(saved.find("[TAB5]"), std::string::npos);
    EXPECT_NE(saved.find("[Extra]\nKEY=value\n"), std::string::npos);
  } else {
    EXPECT_EQ(after, before) << "the folder changed (file bytes, mode, owner or entries)";
  }
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.folderMode));
}

INSTANTIATE_TEST_SUITE_P(Permissions, UnprivilegedTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
