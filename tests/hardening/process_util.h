#pragma once
// Helpers of the hardening tests that run programs: scratch folders other
// users can enter, running a program with extra environment, whole files.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hardening {

// A fresh folder, mode 0755 so that an unprivileged child can enter it;
// removed with everything in it at destruction.
class ScratchDir : public testsupport::TempDir {
 public:
  ScratchDir();
  std::string operator/(const std::string& name) const { return File(name); }
};

// Runs argv (no shell) with `env` added to this process's environment, stdout
// and stderr into `output`; the exit status, 128 + N for a signal N, -1 when
// it could not run.
int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
        std::string* output = nullptr);

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

// What a folder holds: name -> "mode uid:gid bytes" of each entry (one level).
std::map<std::string, std::string> Listing(const std::string& folder);

}  // namespace hardening
