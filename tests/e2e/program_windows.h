#pragma once
// What the end-to-end tests share about the program they start: the built
// varnel, the titles of its windows as patterns for XSession's window
// searches, and DO, which lets a helper's failed assertion end the test.
#include <gtest/gtest.h>

#ifndef VARNEL_PROGRAM
#error "VARNEL_PROGRAM must name the built varnel"
#endif

namespace varnel::e2e {

inline constexpr char kMainTitle[] = "^Dorrin Halvey 프린터 마법사 1\\.12$";
inline constexpr char kLibraryTitle[] = "^Watermark 새로만들기 및 삭제하기$";
inline constexpr char kFontTitle[] = "^Watermark Font$";
// Message boxes without a caption of their own carry the program's file name.
inline constexpr char kMessageBoxTitle[] = "^varnel$";

}  // namespace varnel::e2e

// A helper's failed assertion ends the test, not only the helper.
#define DO(...) ASSERT_NO_FATAL_FAILURE(__VA_ARGS__)
