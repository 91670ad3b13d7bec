#pragma once
// What the end-to-end tests share about the program they start: the built
// varnel, the environment it runs in, the titles of its windows as patterns
// for XSession's window searches, and DO, which lets a helper's failed
// assertion end the test.
#include <gtest/gtest.h>

#include <string>

#include "e2e/x_session.h"

#ifndef VARNEL_PROGRAM
#error "VARNEL_PROGRAM must name the built varnel"
#endif

namespace varnel::e2e {

inline constexpr char kMainTitle[] = "^Dorrin Halvey 프린터 마법사 1\\.12$";
inline constexpr char kLibraryTitle[] = "^Watermark 새로만들기 및 삭제하기$";
inline constexpr char kFontTitle[] = "^Watermark Font$";
// Message boxes without a caption of their own carry the program's file name.
inline constexpr char kMessageBoxTitle[] = "^varnel$";

// The environment of varnel on `x`'s display: `home` as its home, the
// scheduler at `cups_server`, and no printer chosen by the environment.
inline EnvChanges ProgramEnv(const XSession& x, const std::string& home,
                             const std::string& cups_server) {
  EnvChanges env = x.ClientEnv();
  env["HOME"] = home;
  env["CUPS_SERVER"] = cups_server;
  env["LPDEST"] = std::nullopt;
  env["PRINTER"] = std::nullopt;
  env["QT_QPA_PLATFORM"] = "xcb";
  return env;
}

}  // namespace varnel::e2e

// A helper's failed assertion ends the test, not only the helper.
#define DO(...) ASSERT_NO_FATAL_FAILURE(__VA_ARGS__)
