#include "submit_floors.h"

#include <cups/cups.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

bool RunLp(const std::string& queue, const std::string& file) {
  const char* argv[] = {"lp",         "-d",   queue.c_str(), "-o", "raw", "-t", "Halvey Command",
                        file.c_str(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool BareSubmit(const std::string& queue, const std::string& doc) {
  const char* q = queue.c_str();
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, q, "Halvey Command", 0, nullptr);
  if (job <= 0) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, q, job, "Halvey Command", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    return false;
  }
  const bool wrote =
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, doc.data(), doc.size()) == HTTP_STATUS_CONTINUE;
  return cupsFinishDocument(CUPS_HTTP_DEFAULT, q) < IPP_STATUS_REDIRECTION_OTHER_SITE && wrote;
}

}  // namespace bench
