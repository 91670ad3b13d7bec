// A stand-in for one of the installers the launcher starts (built as SOLVANT.exe and
// MERIDAX.exe). It records that it was started in "<name>.started" in the current directory:
// first line its command line, second line the show command it was given. Then it ends.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  char record[1024];
  const int length =
      std::snprintf(record, sizeof record, "%s\n%d\n", GetCommandLineA(), showCommand);
  HANDLE file = CreateFileA(STANDIN_NAME ".started", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, record, DWORD(length), &written, nullptr);
  CloseHandle(file);
  return 0;
}
