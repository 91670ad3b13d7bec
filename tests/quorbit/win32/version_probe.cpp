// version_probe RECORD: writes "<platform identifier> <major version> <minor version>" as the
// launcher's version query (GetVersionExA, size field 148) sees them to the file RECORD, so a
// test knows which row of the decision a Windows version setting of Wine stands for.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 2) return 2;
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = 148;
  if (!GetVersionExA(&version)) return 1;
  std::FILE* record = std::fopen(__argv[1], "wb");
  if (record == nullptr) return 1;
  std::fprintf(record, "%lu %lu %lu\n", version.dwPlatformId, version.dwMajorVersion,
               version.dwMinorVersion);
  return std::fclose(record) == 0 ? 0 : 1;
}
