/*
 * Edits the scheduler's configuration on disk, signals the running daemon, found through /proc,
 * and polls it with lpstat.
 */
#include "scheduler_state_writes.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

bool UseDefaultStateWrites(const varnel::fixture::PrivateCups& cups) {
  const std::string conf = cups.dir() + "/etc/cupsd.conf";
  std::stringstream text;
  text << std::ifstream(conf).rdbuf();
  std::string c = text.str();
  const std::string from = "DirtyCleanInterval 0";
  const std::size_t at = c.find(from);
  // A second call also ends here, since the first left "DirtyCleanInterval 30".
  if (at == std::string::npos) return false;
  c.replace(at, from.size(), "DirtyCleanInterval 30");
  // The temporary stream closes at the semicolon, so the text is written out before the signal.
  std::ofstream(conf, std::ios::trunc) << c;
  bool signalled = false;
  if (DIR* proc = opendir("/proc")) {
    for (dirent* e; (e = readdir(proc));) {
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string pid, comm, state;
      long ppid = 0;
      // The parent check spares a cupsd started by another process.
      if (stat >> pid >> comm >> state >> ppid && comm == "(cupsd)" && ppid == getpid())
        signalled = kill(std::stol(pid), SIGHUP) == 0;
    }
    closedir(proc);
  }
  if (!signalled) return false;
  // Sleeps before each try, so giving up takes at least 50 x 200 ms = 10 s.
  for (int i = 0; i < 50; ++i) {  // until it answers again
    usleep(200000);
    if (varnel::fixture::RunProgram({"lpstat", "-r"}) == 0) return true;
  }
  return false;
}

}  // namespace bench
