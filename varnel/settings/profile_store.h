#pragma once
// Private-profile (INI) store working on raw code page 949 bytes.
// One parsed copy per file is cached in memory; a ProfileGroup bundles a run
// of calls so that the file is checked once and written once.
#include <string>
#include <string_view>

namespace settings {

// Leading signed decimal number of the value; `def` when the file, section or
// key is absent or the value is blank; 0 when the value does not start with a
// number.
int GetProfileInt(std::string_view section, std::string_view key, int def,
                  const std::string& path);

// The value, blanks around it dropped, one pair of enclosing quotes removed,
// at most 249 bytes; "" when absent.
std::string GetProfileString(std::string_view section, std::string_view key,
                             const std::string& path);

// Creates file, section and key as needed, else replaces the value in place.
// Returns false when the file could not be written (callers may ignore it).
bool WriteProfileString(std::string_view section, std::string_view key,
                        std::string_view value, const std::string& path);

// While alive, calls on `path` share one check of the file on disk (made at
// construction) and their writes reach the disk once, at destruction.
// Groups nest; only the outermost one checks and writes.
class ProfileGroup {
 public:
  explicit ProfileGroup(const std::string& path);
  ~ProfileGroup();
  ProfileGroup(const ProfileGroup&) = delete;
  ProfileGroup& operator=(const ProfileGroup&) = delete;

 private:
  std::string path_;
};

}  // namespace settings
