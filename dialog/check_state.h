#pragma once
// The states a check box holds. Standard C++ only (header-only), so that the
// pages' pure rules apply the same one as the exchange.

namespace dlg {

// What a check box's exchange leaves of a member: 0, 1 or 2; any other value
// becomes 0, as on the platform, where the member is reset too.
constexpr int CheckState(int value) {
  return value >= 0 && value <= 2 ? value : 0;
}

}  // namespace dlg
