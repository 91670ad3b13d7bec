// main() for the real-input tests: a private X server with a window manager
// for this process, then a QApplication on it (platform xcb).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "e2e/x_session.h"
#include "support/test_fonts.h"
#include "real_input_driver.h"

int main(int argc, char** argv) {
  varnel::test::UseTheProjectsFonts();
  testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // listing needs no display

  char scratch[] = "/tmp/varnel-real-input-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  int rc = 1;
  {
    varnel::e2e::XSession session;
    if (!session.Start(scratch)) {
      std::fprintf(stderr, "no X session: %s\n", session.error().c_str());
    } else {
      session.BecomeClient();
      real_input::SetSession(&session);
      QApplication app(argc, argv);
      rc = RUN_ALL_TESTS();
    }
  }  // the window manager and the X server end here
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return rc;
}
