// The launcher's decision: which installer fits the Windows that runs it.
// Standard C++ only, and nothing of the library's run time, so that the Windows build needs no
// more of the platform than the oldest Windows it serves; shared by the Linux and Windows builds.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorbit {

// Platform identifiers of the Windows version record (dwPlatformId).
inline constexpr std::uint32_t kPlatformWin32s = 0;   // VER_PLATFORM_WIN32s
inline constexpr std::uint32_t kPlatformWindows = 1;  // VER_PLATFORM_WIN32_WINDOWS: 95/98/ME
inline constexpr std::uint32_t kPlatformNt = 2;       // VER_PLATFORM_WIN32_NT
// What the Linux build reports: no Windows at all, so none of the identifiers above.
inline constexpr std::uint32_t kPlatformNotWindows = 0xFFFFFFFFu;

// The two installers, as command lines relative to the current directory.
inline constexpr std::string_view kNtInstaller = "./BIN/SOLVANT.exe";
inline constexpr std::string_view k9xInstaller = "./BIN/MERIDAX.exe";
// "지원되지 않는 OS 입니다." as code page 949 bytes.
inline constexpr std::string_view kUnsupportedMessage =
    "\xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 OS \xC0\xD4\xB4\xCF\xB4\xD9.";

struct LaunchAction {
  enum class Kind { kStart, kMessage };
  Kind kind;
  // The command line to start or the message (code page 949 bytes): one of the constants
  // above, so text.data() is a NUL-terminated string.
  std::string_view text;

  bool operator==(const LaunchAction&) const = default;
};

// The decision table: NT 5 and later (major compared unsigned) starts SOLVANT, the 95/98/ME
// family starts MERIDAX, everything else gets the message.
LaunchAction DecideLaunch(std::uint32_t platformId, std::uint32_t majorVersion);

// Applies the decision: calls start(commandLine) or message(text), each a std::string_view.
template <typename Start, typename Message>
void Launch(std::uint32_t platformId, std::uint32_t majorVersion, Start&& start,
            Message&& message) {
  const LaunchAction action = DecideLaunch(platformId, majorVersion);
  if (action.kind == LaunchAction::Kind::kStart)
    start(action.text);
  else
    message(action.text);
}

// The caption a message box without one of its own gets: the executable's file name without
// its path and extension ("C:\SETUP\quorbit.exe" -> "quorbit"), a part of modulePath.
std::string_view ExecutableTitle(std::string_view modulePath);

}  // namespace quorbit
