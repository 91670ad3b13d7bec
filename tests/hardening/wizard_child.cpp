// hardening_wizard_child INI [UID]: one run of the main dialog on INI (see
// wizard_probe.h), as user and group UID when given (the caller is root;
// privileges are dropped before anything else). Prints each problem and each
// message box text on stderr. Exit status 0 when the dialog opened and every
// check held, 3 otherwise, 2 when the user could not be taken.
#include <grp.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hardening/wizard_probe.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hardening_wizard_child INI [UID]\n");
    return 2;
  }
  if (argc >= 3) {
    const auto id = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
    if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0 || getuid() != id ||
        geteuid() != id) {
      std::perror("hardening_wizard_child: cannot become the user");
      return 2;
    }
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication app(qargc, argv);
  const hardening::ProbeResult r = hardening::RunWizardOnce(argv[1]);
  for (const std::string& p : r.problems) std::fprintf(stderr, "problem: %s\n", p.c_str());
  for (const std::string& m : r.messages) std::fprintf(stderr, "message: %s\n", m.c_str());
  std::fprintf(stderr, "jobs: %d\n", r.jobs);
  return r.opened && r.problems.empty() && r.jobs > 0 ? 0 : 3;
}
