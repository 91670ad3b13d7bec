// A writer that saves a big settings file through the store is killed with
// SIGKILL at random moments, many times; after each kill the file holds
// exactly the old state or the new one, never a partial file, and the folder
// holds at most the temporary file of the save that was killed: the next save
// removes it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "process_util.h"

#ifndef HARDENING_KILL_WRITER
#error "HARDENING_KILL_WRITER must name the writer program"
#endif

namespace {

namespace fs = std::filesystem;
using hardening::ReadAll;
using hardening::WriteAll;

constexpr int kKills = 150;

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

Writer StartLoop(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, even at its time-out
    if (getppid() != parent) _exit(127);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execl(HARDENING_KILL_WRITER, HARDENING_KILL_WRITER, path.c_str(), "loop", nullptr);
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

TEST(KillWriterTest, FileIsTheOldOrTheNewStateAfterEveryKill) {
  hardening::ScratchDir scratch;
  const std::string path = scratch / "varini";
  WriteAll(path, ForeignBulk());
  ASSERT_EQ(hardening::Run({HARDENING_KILL_WRITER, path, "a"}), 0);
  const std::string a = ReadAll(path);
  ASSERT_EQ(hardening::Run({HARDENING_KILL_WRITER, path, "b"}), 0);
  const std::string b = ReadAll(path);
  ASSERT_GT(a.size(), 2'000'000u);
  ASSERT_NE(a.size(), b.size());
  // Saving a over b gives a again, byte for byte: the loop goes between the two.
  ASSERT_EQ(hardening::Run({HARDENING_KILL_WRITER, path, "a"}), 0);
  ASSERT_TRUE(ReadAll(path) == a);

  std::mt19937 random(20261218);  // fixed: the same kill moments in every run
  int sawA = 0, sawB = 0, insideSave = 0, leftovers = 0;
  for (int k = 0; k < kKills; ++k) {
    Writer w = StartLoop(path);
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

    const std::string now = ReadAll(path);
    if (now == a) {
      ++sawA;
    } else if (now == b) {
      ++sawB;
    } else {
      FAIL() << "after kill " << k << " the file is neither state: " << now.size() << " bytes (a "
             << a.size() << ", b " << b.size() << ")";
    }
    // A killed save may leave its temporary file; the saves after it remove
    // it, so there is never more than the one of the last kill.
    int here = 0;
    for (const auto& e : fs::directory_iterator(scratch.path())) {
      if (e.path() != path) ++here;
    }
    ASSERT_LE(here, 1) << "temporary files of earlier kills are left after kill " << k;
    leftovers += here;
  }
  // One of the two saves changes the file (a group without changes writes nothing).
  ASSERT_EQ(hardening::Run({HARDENING_KILL_WRITER, path, "a"}), 0);
  ASSERT_EQ(hardening::Run({HARDENING_KILL_WRITER, path, "b"}), 0);
  EXPECT_TRUE(ReadAll(path) == b);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1)
      << "a save left a temporary file of a killed save behind";
  std::cout << "kills " << kKills << ", inside a save " << insideSave << ", old/new state " << sawA
            << "/" << sawB << ", temporary files found after a kill " << leftovers << "\n";
  RecordProperty("kills_inside_a_save", insideSave);
  RecordProperty("temporary_files_left", leftovers);
}

}  // namespace
