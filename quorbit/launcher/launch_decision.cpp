#include "launcher/launch_decision.h"

namespace quorbit {

LaunchAction DecideLaunch(std::uint32_t platformId, std::uint32_t majorVersion) {
  using Kind = LaunchAction::Kind;
  if (platformId == kPlatformNt && majorVersion >= 5) return {Kind::kStart, std::string(kNtInstaller)};
  if (platformId == kPlatformWindows) return {Kind::kStart, std::string(k9xInstaller)};
  return {Kind::kMessage, std::string(kUnsupportedMessage)};
}

void Launch(std::uint32_t platformId, std::uint32_t majorVersion,
            const std::function<void(const std::string&)>& start,
            const std::function<void(const std::string&)>& message) {
  const LaunchAction action = DecideLaunch(platformId, majorVersion);
  if (action.kind == LaunchAction::Kind::kStart)
    start(action.text);
  else
    message(action.text);
}

std::string ExecutableTitle(std::string_view modulePath) {
  // Code page 949 trail bytes never take the values of '\\' or '/', so a byte search is safe.
  const std::size_t slash = modulePath.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? modulePath : modulePath.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace quorbit
