#pragma once
#include <string>
#include <vector>

namespace varnel::e2e {

// Binds each keysym to an unused keycode of the display's keyboard map (both
// plain and shifted), once and for good. False with *error when it could not.
bool BindKeysymsOnDisplay(const std::string& display, const std::vector<unsigned long>& keysyms,
                          std::string* error);

}  // namespace varnel::e2e
