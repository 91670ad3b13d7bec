#include <gtest/gtest.h>
#include <QApplication>

#include "support/test_fonts.h"

int main(int argc, char** argv) {
  // CTest sets the platform; this keeps a test run by hand off the display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  varnel::test::UseTheProjectsFonts();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
