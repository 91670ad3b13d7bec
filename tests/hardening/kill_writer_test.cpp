// A writer that saves a big settings file through the store is killed with
// SIGKILL, many times, for a code page 949 and a UTF-16LE file, saved through
// a temporary file or in place: at random moments, and (in place, under
// strace) at the moment the rewritten file is cut to its new length. After
// each kill the file holds exactly the old state or the new one, or (in place)
// the next start finishes the killed save from its copy in the state folder;
// never a partial file. A killed save's temporary file carries the program's
// marker and is removed by a later save once it is a minute old.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hardening/process_util.h"
#include "support/utf16_bytes.h"

#ifndef HARDENING_KILL_WRITER
#error "HARDENING_KILL_WRITER must name the writer program"
#endif

namespace {

namespace fs = std::filesystem;
using hardening::ReadAll;
using hardening::WriteAll;

constexpr int kKills = 150;
constexpr int kKillsAtTheCut = 6;  // in place: a over b and b over a, three times each
constexpr uid_t kNobody = 65534;
constexpr char kMarker[] = ".varini.varnel-tmp.";

// Lines the program does not own, about 2 MB, so that each save takes a while.
std::string ForeignBulk() {
  std::string text = "; kept\n";
  for (int i = 0; i < 20000; ++i)
    text += "[X" + std::to_string(i) + "]\nKEY=" + std::string(90, 'k') + "\n";
  return text;
}

struct Writer {
  pid_t pid = -1;
  int out = -1;  // its stdout
};

Writer StartLoop(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, even at its time-out
    if (getppid() != parent) _exit(127);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads the writer's report until `until` is in it or its output ends; false
// when it ended first. Waits at most a minute so that a broken writer cannot
// hang the test.
bool ReadUntil(int fd, std::string& seen, const std::string& until) {
  char buf[4096];
  while (seen.find(until) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return false;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

enum class Place {
  kRename,        // the user's own file in the user's own folder
  kSecondLink,    // the user's own file that has a second name: in place
  kSharedFolder,  // (as uid 65534) root's 0666 file in root's 0755 folder: in place
};

struct KillCase {
  const char* name;
  bool utf16;
  Place place;
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class KillWriterTest : public testing::TestWithParam<KillCase> {};

TEST_P(KillWriterTest, FileIsTheOldOrTheNewStateAfterEveryKill) {
  const KillCase& c = GetParam();
  const bool asUser = c.place == Place::kSharedFolder;
  const bool inPlace = c.place != Place::kRename;
  if (asUser && geteuid() != 0) GTEST_SKIP() << "needs root to run the writer as another user";
  hardening::ScratchDir scratch;
  const std::string folder = scratch / "files";
  const std::string state = scratch / "state";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  if (asUser) {
    ASSERT_EQ(chown(state.c_str(), kNobody, kNobody), 0);
  }
  const std::string path = folder + "/varini";
  WriteAll(path, c.utf16 ? testsupport::AsciiAsUtf16File(ForeignBulk()) : ForeignBulk());
  if (asUser) {
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  }
  if (c.place == Place::kSecondLink) {
    ASSERT_EQ(link(path.c_str(), (folder + "/other").c_str()), 0);
  }
  struct stat first {};
  ASSERT_EQ(stat(path.c_str(), &first), 0);

  std::vector<std::string> writer = {HARDENING_KILL_WRITER, path, "?"};
  if (asUser) writer.push_back(std::to_string(kNobody));
  const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state}};
  const auto args = [&](const char* mode) {
    std::vector<std::string> a = writer;
    a[2] = mode;
    return a;
  };
  const auto run = [&](const char* mode) {
    std::string output;
    const int status = hardening::Run(args(mode), env, &output);
    EXPECT_EQ(status, 0) << mode << ": " << output;
    return status;
  };
  ASSERT_EQ(run("a"), 0);
  const std::string a = ReadAll(path);
  ASSERT_EQ(run("b"), 0);
  const std::string b = ReadAll(path);
  ASSERT_GT(a.size(), 2'000'000u);
  ASSERT_NE(a.size(), b.size());
  ASSERT_EQ(a.substr(0, 2) == "\xFF\xFE", c.utf16);
  // Saving a over b gives a again, byte for byte: the loop goes between the two.
  ASSERT_EQ(run("a"), 0);
  ASSERT_TRUE(ReadAll(path) == a);

  // What the folder holds beside the file, and the copies in the state folder.
  const auto others = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename();
      if (name != "varini" && name != "other") names.push_back(name);
    }
    return names;
  };
  const auto copies = [&] {
    std::error_code none;
    return std::distance(fs::directory_iterator(state + "/varnel", none), fs::directory_iterator());
  };
  int sawA = 0, sawB = 0, insideSave = 0, finishedByStart = 0;
  // After a kill: the old or the new state, at once or after the next start.
  const auto check = [&](const std::string& when) {
    std::string now = ReadAll(path);
    if (now != a && now != b) {
      EXPECT_TRUE(inPlace) << "a save through a temporary file left a partial file " << when;
      EXPECT_EQ(copies(), 1) << "no copy of the killed in-place save was kept " << when;
      EXPECT_EQ(run("start"), 0);
      now = ReadAll(path);
      ++finishedByStart;
    }
    if (now == a) {
      ++sawA;
    } else if (now == b) {
      ++sawB;
    } else {
      ADD_FAILURE() << when << " the file is neither state: " << now.size() << " bytes (a "
                    << a.size() << ", b " << b.size() << ")";
      return false;
    }
    for (const std::string& name : others()) {
      EXPECT_EQ(name.rfind(kMarker, 0), 0u) << "a save left " << name << " " << when;
    }
    return true;
  };

  std::mt19937 random(20261218);  // fixed: the same kill moments in every run
  for (int k = 0; k < kKills; ++k) {
    Writer w = StartLoop(args("loop"), env);
    ASSERT_GT(w.pid, 0);
    std::string report;
    // Once the first save is through, kill at a random moment of the next few.
    ASSERT_TRUE(ReadUntil(w.out, report, "end 0\n")) << "the writer did not save: " << report;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
    kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    ReadUntil(w.out, report, "\n\n");  // the rest, up to its end
    close(w.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << report;
    // Killed between "begin N" and "end N": in the middle of a save.
    const std::size_t lastBegin = report.rfind("begin ");
    if (lastBegin != std::string::npos && report.find("end ", lastBegin) == std::string::npos)
      ++insideSave;
    ASSERT_TRUE(check("after kill " + std::to_string(k)));
  }

  // The moment a random kill seldom hits: the file rewritten but not yet cut
  // to its new length (strace sends SIGKILL as the writer enters ftruncate).
  int tornAtTheCut = 0;
  if (inPlace) {
    for (int k = 0; k < kKillsAtTheCut; ++k) {
      const bool shrink = ReadAll(path) == a;
      std::vector<std::string> traced = {"/usr/bin/strace",
                                         "-f",
                                         "-qq",
                                         "-o",
                                         "/dev/null",
                                         "-e",
                                         "inject=ftruncate:signal=SIGKILL"};
      for (const std::string& arg : args(shrink ? "b" : "a")) traced.push_back(arg);
      std::string output;
      const int status = hardening::Run(traced, env, &output);
      ASSERT_EQ(status, 128 + SIGKILL) << "the writer was not killed: " << output;
      const std::string now = ReadAll(path);
      if (now != a && now != b) ++tornAtTheCut;
      ASSERT_TRUE(check("after the kill at the cut " + std::to_string(k)));
    }
    EXPECT_GT(tornAtTheCut, 0) << "no kill at the cut left a partial file to finish";
  }

  // Once a minute old, the temporary files of killed saves are removed by the next save.
  const std::size_t leftovers = others().size();
  for (const std::string& name : others()) {
    const struct timespec old[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/" + name).c_str(), old, 0), 0);
  }
  // One of the two saves changes the file (a group without changes writes nothing).
  ASSERT_EQ(run("a"), 0);
  ASSERT_EQ(run("b"), 0);
  EXPECT_TRUE(ReadAll(path) == b);
  // Kept: one killed in the instant between taking the file's mode and the
  // rename, which the cleanup does not take for abandoned.
  int keptAtTheFileMode = 0;
  for (const auto& [name, entry] : hardening::Listing(folder)) {
    if (name == "varini" || name == "other") continue;
    if (entry.rfind("600 ", 0) == 0) {
      ADD_FAILURE() << "the cleanup left the temporary file " << name << " of a killed save";
    } else {
      ++keptAtTheFileMode;
    }
  }
  EXPECT_EQ(copies(), 0) << "an in-place save left its copy behind";
  if (inPlace) {
    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, first.st_ino) << "not written in place";
    EXPECT_EQ(now.st_uid, first.st_uid);
    if (c.place == Place::kSecondLink) {
      EXPECT_TRUE(ReadAll(folder + "/other") == b);
    }
  }
  std::cout << c.name << ": kills " << kKills << " (inside a save " << insideSave << ")"
            << (inPlace ? " + " + std::to_string(kKillsAtTheCut) + " at the cut" : "")
            << ", old/new state " << sawA << "/" << sawB << ", partial files finished by a start "
            << finishedByStart << ", temporary files of killed saves " << leftovers << " ("
            << keptAtTheFileMode << " kept, killed after taking the file's mode)\n";
  RecordProperty("kills_inside_a_save", insideSave);
  RecordProperty("partial_files_finished_by_a_start", finishedByStart);
}

const KillCase kKillCases[] = {
    {"Cp949ThroughATemporaryFile", false, Place::kRename},
    {"Utf16leThroughATemporaryFile", true, Place::kRename},
    {"Cp949InPlaceInAFolderTheUserMayNotWrite", false, Place::kSharedFolder},
    {"Utf16leInPlaceInAFolderTheUserMayNotWrite", true, Place::kSharedFolder},
    {"Cp949InPlaceWithASecondLink", false, Place::kSecondLink},
    {"Utf16leInPlaceWithASecondLink", true, Place::kSecondLink},
};
INSTANTIATE_TEST_SUITE_P(Saves, KillWriterTest, testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
