// Where the front door looks for its private libraries: beside its own
// folder, and never relative to the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/private_library.h"
#include "support/temp_dir.h"

namespace {

TEST(PrivateLibraryPath, BesideTheProgramsFolderNeverTheWorkingFolder) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir{"varnel-private"};
  const fs::path prefix = dir.path();
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "lib/varnel");
  std::ofstream(prefix / "lib/varnel/libvarnel-cli.so") << "";
  const std::string program = (prefix / "bin/varnel").string();
  // The working folder holds a library too, where a relative path would look.
  const fs::path before = fs::current_path();
  fs::current_path(prefix / "bin");
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{before};
  const struct {
    const char* what;
    const app::PrivateLibrary& library;
    std::string program;
    std::string expected;
  } cases[] = {
      {"installed beside", app::kCommandLineLibrary, program,
       (prefix / "lib/varnel/libvarnel-cli.so").string()},
      {"missing", app::kWindowLibrary, program, ""},
      {"no /proc: no program path", app::kCommandLineLibrary, "", ""},
      {"a relative program path", app::kCommandLineLibrary, "varnel", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(app::PrivateLibraryPath(c.library, c.program), c.expected);
  }
}

}  // namespace
