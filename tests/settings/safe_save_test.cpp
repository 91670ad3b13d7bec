// A save of the settings file beside other processes and other users: saves
// at the same time keep every key, the stale-file cleanup touches only the
// program's own abandoned files, files of other owners or with other names are
// written in place keeping what they are, another user's planted link is not
// followed, and a copy that a killed in-place save left is finished.
// Cases for other users run as uid 65534 and are skipped when not root.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/file_io.h"
#include "settings/pending_write.h"
#include "settings/profile_store.h"
#include "settings/settings_test_util.h"
#include "support/utf16_bytes.h"

namespace {

using settings::GetProfileStats;
using settings::GetProfileString;
using settings::ProfileGroup;
using settings::SaveError;
using settings::WriteProfileString;
using settings_test::kNobody;
using settings_test::ReadBytes;
using settings_test::StatOf;
using settings_test::WriteBytes;

bool IsRoot() {
  return ::geteuid() == 0;
}

// A child process running `body` as `uid` (this process's own user when it is
// that already), with its state folder in `stateHome` when not empty. It dies
// with the test.
pid_t Spawn(uid_t uid, const std::string& stateHome, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  if (uid != ::geteuid()) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(126);
  }
  if (!stateHome.empty()) ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
  settings::DropProfileCache();
  ::_exit(body());
}

int Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A folder the test's other user may enter, with a state folder per user.
class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    settings::DropProfileCache();
    ownState = MakeFolder("state-own", ::geteuid(), 0700);
    ::setenv("XDG_STATE_HOME", ownState.c_str(), 1);
  }
  void TearDown() override {
    settings::DropProfileCache();
    ::unsetenv("XDG_STATE_HOME");
  }

  std::string MakeFolder(const std::string& name, uid_t owner, mode_t mode) {
    const std::string path = dir.File(name);
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    if (owner != ::geteuid()) {
      EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    }
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  std::string StateOf(uid_t uid) {
    if (uid == ::geteuid()) return ownState;
    if (nobodyState.empty()) nobodyState = MakeFolder("state-nobody", kNobody, 0700);
    return nobodyState;
  }

  settings_test::TempDir dir;
  std::string ownState, nobodyState;
};

// Names in a folder, with each one's bytes ("<dir>" for a folder, "-> x" for
// a link); none when it does not exist.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> all;
  std::error_code missing;
  for (const auto& e : std::filesystem::directory_iterator(folder, missing)) {
    const std::string name = e.path().filename();
    struct stat st;
    ::lstat(e.path().c_str(), &st);
    if (S_ISLNK(st.st_mode)) {
      all[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      all[name] = "<dir>";
    } else {
      all[name] = ReadBytes(e.path());
    }
  }
  return all;
}

// --- Concurrent saves -------------------------------------------------------

struct ConcurrentCase {
  const char* name;
  int processes;
  int keys;           // each process writes its own keys P<n>/K<i> = i ...
  int group;          // ... this many per save
  bool secondIsUser;  // the second process is another user (uid 65534) ...
  bool sharedFolder;  // ... on root's 0666 file in a folder it may not write: in place
};

void PrintTo(const ConcurrentCase& c, std::ostream* os) {
  *os << c.name;
}

class ConcurrentSaves : public SafeSaveTest,
                        public ::testing::WithParamInterface<ConcurrentCase> {};

TEST_P(ConcurrentSaves, KeepEveryKeyOfEveryProcess) {
  const ConcurrentCase& c = GetParam();
  if (c.secondIsUser && !IsRoot()) GTEST_SKIP() << "needs root to run as another user";
  const std::string folder = MakeFolder("shared", ::geteuid(), c.sharedFolder ? 0755 : 0777);
  const std::string ini = folder + "/varini";
  WriteBytes(ini, "; the team's file\r\n[KEEP]\r\nA=1\r\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0666), 0);

  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int n = 0; n < c.processes; ++n) {
    const uid_t uid = c.secondIsUser && n == 1 ? kNobody : ::geteuid();
    pids.push_back(Spawn(uid, StateOf(uid), [&, n] {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }  // all start together, when the test closes the gate
      const std::string section = "P" + std::to_string(n);
      for (int i = 0; i < c.keys; i += c.group) {
        ProfileGroup save(ini);
        for (int k = i; k < i + c.group && k < c.keys; ++k)
          WriteProfileString(section, "K" + std::to_string(k), std::to_string(k), ini);
      }
      return GetProfileStats().failed_writes == 0 ? 0 : 1;
    }));
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t pid : pids) EXPECT_EQ(Wait(pid), 0) << "a save of a process failed";

  settings::DropProfileCache();
  int lost = 0;
  for (int n = 0; n < c.processes; ++n) {
    for (int k = 0; k < c.keys; ++k) {
      if (GetProfileString("P" + std::to_string(n), "K" + std::to_string(k), ini) !=
          std::to_string(k))
        ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "of " << c.processes * c.keys << " keys";
  EXPECT_EQ(GetProfileString("KEEP", "A", ini), "1");
  EXPECT_EQ(ReadBytes(ini).rfind("; the team's file\r\n[KEEP]\r\nA=1\r\n", 0), 0u);
  EXPECT_EQ(Contents(folder).size(), 1u) << "a temporary file was left";
}

const ConcurrentCase kConcurrentCases[] = {
    {"TwoProcessesAddingKeysOneBySave", 2, 300, 1, false, false},
    {"FourProcessesSavingAtOnce", 4, 300, 1, false, false},
    {"GroupedWritesOfThreeProcesses", 3, 300, 10, false, false},
    {"AUserInPlaceBesideTheOwnerRenaming", 2, 200, 1, true, true},
};
INSTANTIATE_TEST_SUITE_P(SettingsFile, ConcurrentSaves, ::testing::ValuesIn(kConcurrentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A group's save finds the file changed by another writer since the group
// read it: it keeps the other writer's keys and applies only the values the
// group changed (a key written with the value it already had is not one of
// them), also a UTF-8 value in a UTF-16LE file, in that file's own form.
TEST_F(SafeSaveTest, ASaveMergesItsOwnChangesIntoWhatAnotherWriterSaved) {
  struct Row {
    const char* name;
    bool utf16;
  };
  const std::string printer = "B\xC3\xBCro \xEB\x8C\x80";  // "Büro 대": ü has no code page 949 form
  for (const Row& r : {Row{"CodePage949", false}, Row{"Utf16le", true}}) {
    SCOPED_TRACE(r.name);
    settings::DropProfileCache();
    const std::string ini = dir.File(std::string("varini-") + r.name);
    const auto encode = [&](const std::string& text) {
      return r.utf16 ? testsupport::AsciiAsUtf16File(text) : text;
    };
    WriteBytes(ini, encode("[A]\r\nSAME=1\r\nMINE=1\r\n"));
    {
      ProfileGroup group(ini);
      WriteProfileString("A", "SAME", "1", ini);  // as it was: not a change
      WriteProfileString("A", "MINE", "2", ini);
      settings::WriteProfileStringUtf8("PRINTER", "NAME", printer, ini);
      // Another writer saves meanwhile (a new inode, as a save through a temporary file).
      WriteBytes(ini + ".other", encode("[A]\r\nSAME=5\r\nMINE=1\r\nTHEIRS=7\r\n"));
      ASSERT_EQ(::rename((ini + ".other").c_str(), ini.c_str()), 0);
    }
    EXPECT_EQ(settings::LastSaveError(ini), SaveError::kNone);
    settings::DropProfileCache();
    EXPECT_EQ(GetProfileString("A", "SAME", ini), "5");
    EXPECT_EQ(GetProfileString("A", "MINE", ini), "2");
    EXPECT_EQ(GetProfileString("A", "THEIRS", ini), "7");
    EXPECT_EQ(settings::GetProfileStringUtf8("PRINTER", "NAME", ini), printer);
    EXPECT_EQ(ReadBytes(ini).substr(0, 2) == "\xFF\xFE", r.utf16);
  }
}

// A start that reads the file while another process writes it in place (and
// holds its save lock) waits for that write, instead of reading it half-done.
TEST_F(SafeSaveTest, AReadWaitsForAnInPlaceSaveInProgress) {
  const std::string ini = dir.File("varini");
  WriteBytes(ini, "[A]\nK=old\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t parent = ::getpid();
  const pid_t writer = Spawn(::geteuid(), "", [&] {
    ::close(ready[0]);
    const int fd = ::open(ini.c_str(), O_RDWR);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
    if (::pwrite(fd, "[A]\nK=ne", 8, 0) != 8 || ::write(ready[1], "x", 1) != 1) return 1;
    // Once the reader has the file open, the write is finished and the lock let go.
    const std::string fds = "/proc/" + std::to_string(parent) + "/fd";
    for (bool open = false; !open;) {
      std::error_code gone;
      for (const auto& e : std::filesystem::directory_iterator(fds, gone)) {
        std::error_code none;
        if (std::filesystem::read_symlink(e.path(), none) == ini) open = true;
      }
      if (!open) ::usleep(1000);
    }
    if (::pwrite(fd, "[A]\nK=new\n", 10, 0) != 10 || ::ftruncate(fd, 10) != 0) return 1;
    ::close(fd);
    return 0;
  });
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not start";
  ::close(ready[0]);
  EXPECT_EQ(GetProfileString("A", "K", ini), "new");
  EXPECT_EQ(Wait(writer), 0);
}

// A save waits for the lock that another process holds, and gives up after
// its time (the store's saves wait 10 s), changing nothing.
TEST_F(SafeSaveTest, ASaveWaitsForTheLockAndGivesUpAfterItsTime) {
  const std::string ini = dir.File("varini");
  WriteBytes(ini, "[A]\nK=1\n");
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = Spawn(::geteuid(), "", [&] {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(ini.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) return 1;
    char byte;
    while (::read(release[0], &byte, 1) > 0) {
    }
    return 0;
  });
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the lock holder did not start";
  ::close(ready[0]);
  {
    settings::detail::SaveLock lock;
    EXPECT_EQ(lock.Acquire(ini, 200), SaveError::kLocked);
  }
  ::close(release[1]);
  EXPECT_EQ(Wait(holder), 0);
  settings::detail::SaveLock lock;
  EXPECT_EQ(lock.Acquire(ini, 200), SaveError::kNone);
  EXPECT_EQ(settings::detail::SaveLockedFile(lock, "[A]\nK=2\n", nullptr), SaveError::kNone);
  EXPECT_EQ(ReadBytes(ini), "[A]\nK=2\n");
}

// --- What the stale-file cleanup may remove ---------------------------------

enum class Hold { kNone, kFlock, kPosixLock, kOfdLock };

struct StaleCase {
  const char* name;  // the file beside "varini"
  bool old = true;   // last changed more than a minute ago
  mode_t mode = 0600;
  Hold hold = Hold::kNone;
  bool otherUser = false;   // belongs to uid 65534 (root only)
  bool secondLink = false;  // also named "keep.link"
  bool removed = false;
};

TEST_F(SafeSaveTest, TheCleanupRemovesOnlyItsOwnAbandonedTemporaryFiles) {
  const std::vector<StaleCase> cases = {
      {.name = ".varini.varnel-tmp.AbC123", .removed = true},
      {.name = ".varini.varnel-tmp.zz0000", .removed = true},
      {.name = ".varini.varnel-tmp.young0", .old = false},
      {.name = ".varini.varnel-tmp.mode44", .mode = 0644},
      {.name = ".varini.varnel-tmp.flockd", .hold = Hold::kFlock},
      {.name = ".varini.varnel-tmp.posixl", .hold = Hold::kPosixLock},
      {.name = ".varini.varnel-tmp.ofdlck", .hold = Hold::kOfdLock},
      {.name = ".varini.varnel-tmp.linked", .secondLink = true},
      {.name = ".varini.varnel-tmp.team01", .otherUser = true},
      {.name = ".varini.team01", .otherUser = true},
      // The user's own files whose names looked like the old temporary files.
      {.name = ".varini.backup"},
      {.name = ".varini.old123"},
      {.name = ".varini.2024v1"},
      {.name = ".varini.varnel-tmp.AbC12"},
      {.name = ".other.varnel-tmp.AbC123"},
      {.name = "varini.varnel-tmp.AbC123"},
  };
  const std::string folder = MakeFolder("team", ::geteuid(), 01777);  // sticky and shared
  const std::string ini = folder + "/varini";
  WriteBytes(ini, "[A]\nK=1\n");
  std::vector<std::string> held[3];
  for (const StaleCase& c : cases) {
    if (c.otherUser && !IsRoot()) continue;
    const std::string path = folder + "/" + c.name;
    WriteBytes(path, std::string("bytes of ") + c.name);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.otherUser) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    if (c.secondLink) {
      ASSERT_EQ(::link(path.c_str(), (folder + "/keep.link").c_str()), 0);
    }
    if (c.old) {
      const struct timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    if (c.hold != Hold::kNone) held[static_cast<int>(c.hold) - 1].push_back(path);
  }
  const auto before = Contents(folder);

  // Another process holds its locks until the test lets it go.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = Spawn(::geteuid(), "", [&] {
    ::close(ready[0]);
    ::close(release[1]);
    for (int kind = 0; kind < 3; ++kind) {
      for (const std::string& path : held[kind]) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool ok = kind == 0   ? ::flock(fd, LOCK_EX) == 0
                        : kind == 1 ? ::fcntl(fd, F_SETLK, &lock) == 0
                                    : ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
        if (!ok) return 1;
      }
    }
    if (::write(ready[1], "x", 1) != 1) return 1;
    char byte;
    while (::read(release[0], &byte, 1) > 0) {
    }
    return 0;
  });
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the lock holder did not start";

  EXPECT_TRUE(WriteProfileString("A", "K", "2", ini));
  const auto after = Contents(folder);
  ::close(release[1]);
  EXPECT_EQ(Wait(holder), 0);
  ::close(ready[0]);

  EXPECT_EQ(ReadBytes(ini), "[A]\nK=2\n");
  for (const StaleCase& c : cases) {
    if (c.otherUser && !IsRoot()) continue;
    if (c.removed) {
      EXPECT_EQ(after.count(c.name), 0u) << c.name << " was left";
    } else {
      EXPECT_EQ(after.count(c.name) ? after.at(c.name) : "<removed>", before.at(c.name)) << c.name;
    }
  }
  EXPECT_EQ(after.at("keep.link"), before.at("keep.link"));
}

// --- Written in place, keeping what the file is -----------------------------

struct InPlaceCase {
  const char* name;
  bool saverIsUser;  // the saver is uid 65534 (else this process's user)
  bool ownerIsUser;  // the file belongs to uid 65534 (else this process's user)
  gid_t group;       // the file's group; -1: the owner's
  mode_t fileMode;
  mode_t folderMode;
  bool secondLink;
  bool needsRoot;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class InPlaceSave : public SafeSaveTest, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceSave, KeepsOwnerGroupModeAndLinks) {
  const InPlaceCase& c = GetParam();
  if (c.needsRoot && !IsRoot()) GTEST_SKIP() << "needs root to have files of two users";
  const uid_t saver = c.saverIsUser ? kNobody : ::geteuid();
  const std::string folder = MakeFolder("shared", ::geteuid(), c.folderMode);
  const std::string ini = folder + "/varini";
  WriteBytes(ini, "; kept\n[A]\nK=1234567890\n");
  if (c.ownerIsUser || c.group != static_cast<gid_t>(-1)) {
    ASSERT_EQ(::chown(ini.c_str(), c.ownerIsUser ? kNobody : ::geteuid(), c.group), 0);
  }
  ASSERT_EQ(::chmod(ini.c_str(), c.fileMode), 0);
  if (c.secondLink) {
    ASSERT_EQ(::link(ini.c_str(), (folder + "/other-name").c_str()), 0);
  }
  const struct stat before = StatOf(ini);

  const pid_t pid =
      Spawn(saver, StateOf(saver), [&] { return WriteProfileString("A", "K", "2", ini) ? 0 : 1; });
  EXPECT_EQ(Wait(pid), 0) << "the save failed";

  const std::string expected = "; kept\n[A]\nK=2\n";
  EXPECT_EQ(ReadBytes(ini), expected);
  const struct stat now = StatOf(ini);
  EXPECT_EQ(now.st_ino, before.st_ino) << "not written in place";
  EXPECT_EQ(now.st_uid, before.st_uid);
  EXPECT_EQ(now.st_gid, before.st_gid);
  EXPECT_EQ(now.st_mode, before.st_mode);
  EXPECT_EQ(now.st_nlink, before.st_nlink);
  if (c.secondLink) {
    EXPECT_EQ(ReadBytes(folder + "/other-name"), expected);
  }
  EXPECT_EQ(Contents(folder).size(), c.secondLink ? 2u : 1u) << "a temporary file was left";
  EXPECT_TRUE(Contents(StateOf(saver) + "/varnel").empty()) << "the in-place copy was left";
}

const InPlaceCase kInPlaceCases[] = {
    {"RootSavesAUsersSharedFile", false, true, static_cast<gid_t>(-1), 0666, 0777, false, true},
    {"AUserSavesAnotherUsersFileInAStickyFolder", true, false, static_cast<gid_t>(-1), 0666, 01777,
     false, true},
    {"AUserSavesAnotherUsersFileInASharedFolder", true, false, static_cast<gid_t>(-1), 0666, 0777,
     false, true},
    {"AUsersFileOfAGroupTheUserIsNotIn", true, true, 0, 0664, 0777, false, true},
    {"AFileWithASecondLink", false, false, static_cast<gid_t>(-1), 0640, 0700, true, false},
};
INSTANTIATE_TEST_SUITE_P(SettingsFile, InPlaceSave, ::testing::ValuesIn(kInPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a state folder for its copy, an in-place save fails and leaves the
// file as it was, rather than risk leaving it torn.
TEST_F(SafeSaveTest, AnInPlaceSaveWithoutAStateFolderFailsAndChangesNothing) {
  const std::string ini = dir.File("varini");
  WriteBytes(ini, "[A]\nK=1\n");
  ASSERT_EQ(::link(ini.c_str(), dir.File("other-name").c_str()), 0);  // so: in place
  WriteBytes(dir.File("not-a-folder"), "x");
  ::setenv("XDG_STATE_HOME", dir.File("not-a-folder").c_str(), 1);
  EXPECT_FALSE(WriteProfileString("A", "K", "2", ini));
  EXPECT_EQ(settings::LastSaveError(ini), SaveError::kNoStateFolder);
  EXPECT_EQ(ReadBytes(ini), "[A]\nK=1\n");
  ::setenv("XDG_STATE_HOME", ownState.c_str(), 1);
  EXPECT_TRUE(WriteProfileString("A", "K", "2", ini));  // the next save tries again
  EXPECT_EQ(ReadBytes(dir.File("other-name")), "[A]\nK=2\n");
}

// --- Links planted by another user ------------------------------------------

struct LinkCase {
  const char* name;
  mode_t folderMode;
  bool folderIsUsers;  // the link's folder belongs to uid 65534 (else root)
  bool linkIsUsers;    // the link belongs to uid 65534 (else root, the saver)
  bool followed;
};

TEST_F(SafeSaveTest, AnotherUsersLinkInAFolderOthersMayWriteIsNotFollowed) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to have links of two users";
  const LinkCase cases[] = {
      {"OtherUsersLinkInAStickyFolder", 01777, false, true, false},
      {"OtherUsersLinkInAGroupWritableFolder", 0775, false, true, false},
      {"OtherUsersLinkInAWorldWritableFolder", 0777, false, true, false},
      {"LinkOfTheFoldersOwner", 01777, true, true, true},
      {"OtherUsersLinkInAFolderOnlyItsOwnerWrites", 0755, false, true, true},
      {"OwnLinkInAStickyFolder", 01777, false, false, true},
  };
  const std::string privateFolder = MakeFolder("private", ::geteuid(), 0700);
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings::DropProfileCache();
    const std::string target = privateFolder + "/" + c.name;
    const std::string precious = "[A]\nK=precious\n";
    WriteBytes(target, precious);
    const std::string folder =
        MakeFolder(std::string("team-") + c.name, c.folderIsUsers ? kNobody : 0, c.folderMode);
    const std::string ini = folder + "/varini";
    ASSERT_EQ(::symlink(target.c_str(), ini.c_str()), 0);
    if (c.linkIsUsers) {
      ASSERT_EQ(::lchown(ini.c_str(), kNobody, kNobody), 0);
    }

    EXPECT_EQ(GetProfileString("A", "K", ini), c.followed ? "precious" : "");
    EXPECT_EQ(WriteProfileString("A", "K", "2", ini), c.followed);
    EXPECT_EQ(settings::LastSaveError(ini), c.followed ? SaveError::kNone : SaveError::kUnsafeLink);
    EXPECT_EQ(ReadBytes(target), c.followed ? "[A]\nK=2\n" : precious);
    struct stat st;
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Contents(folder).size(), 1u);
  }
}

// --- The copy of a killed in-place save -------------------------------------

TEST_F(SafeSaveTest, ACopyOfAKilledInPlaceSaveIsFinishedOnlyOnItsOwnFile) {
  struct Row {
    const char* name;
    bool replacedSince;  // the file is another inode than the copy was made for
    bool finished;
  };
  const Row rows[] = {{"SameFile", false, true}, {"FileReplacedSince", true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    settings::DropProfileCache();
    const std::string ini = dir.File(std::string("varini-") + r.name);
    WriteBytes(ini, "[A]\nK=torn at 4 Ki");  // what a kill in the middle left
    struct stat st = StatOf(ini);
    char* real = ::realpath(ini.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    settings::detail::PendingTarget t{real, static_cast<std::uint64_t>(st.st_dev),
                                      static_cast<std::uint64_t>(st.st_ino)};
    std::free(real);
    std::string copy;
    ASSERT_TRUE(settings::detail::KeepPending(t, "[A]\nK=new\n", &copy));
    if (r.replacedSince) {
      WriteBytes(ini + ".new", "[A]\nK=someone else's\n");
      ASSERT_EQ(::rename((ini + ".new").c_str(), ini.c_str()), 0);
    }
    const std::string disk = ReadBytes(ini);
    // A start: the first read of the file.
    EXPECT_EQ(GetProfileString("A", "K", ini), r.finished ? "new" : "someone else's");
    EXPECT_EQ(ReadBytes(ini), r.finished ? "[A]\nK=new\n" : disk);
    EXPECT_EQ(settings_test::Exists(copy), !r.finished);
    ::unlink(copy.c_str());
  }
}

}  // namespace
