#include "launcher/launch_decision.h"

namespace quorbit {

LaunchAction DecideLaunch(std::uint32_t platformId, std::uint32_t majorVersion) {
  using Kind = LaunchAction::Kind;
  if (platformId == kPlatformNt && majorVersion >= 5) return {Kind::kStart, kNtInstaller};
  if (platformId == kPlatformWindows) return {Kind::kStart, k9xInstaller};
  return {Kind::kMessage, kUnsupportedMessage};
}

std::string_view ExecutableTitle(std::string_view modulePath) {
  // Code page 949 trail bytes never take the values of '\\' or '/', so a byte search is safe.
  std::string_view name = modulePath;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name.remove_suffix(name.size() - dot);
  return name;
}

}  // namespace quorbit
