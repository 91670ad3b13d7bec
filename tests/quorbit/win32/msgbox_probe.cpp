// msgbox_probe CAPTION RECORD TIMEOUT_MS
//
// Waits up to TIMEOUT_MS for a visible message box titled CAPTION (of any process), writes what
// it shows to the file RECORD, then presses its OK button, as a user would. RECORD holds one
// "key=value" line each, text in UTF-8:
//   caption, text, buttons (the command ids of its push buttons), owner (the owner's caption),
//   owner_visible (0 or 1), acp (the ANSI code page in use).
// Exit code 0 once a box was found and pressed, 3 if none appeared in time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  char utf8[4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 4) return 2;
  const char* caption = __argv[1];
  const DWORD timeout = DWORD(std::strtoul(__argv[3], nullptr, 10));

  HWND box = nullptr;
  for (const DWORD start = GetTickCount(); GetTickCount() - start < timeout; Sleep(20)) {
    box = FindWindowA("#32770", caption);
    if (box != nullptr && IsWindowVisible(box)) break;
    box = nullptr;
  }
  if (box == nullptr) return 3;

  std::string buttons;
  for (int id = IDOK; id <= IDCONTINUE; ++id) {
    if (GetDlgItem(box, id) == nullptr) continue;
    if (!buttons.empty()) buttons += ' ';
    buttons += std::to_string(id);
  }
  const HWND owner = GetWindow(box, GW_OWNER);
  std::FILE* record = std::fopen(__argv[2], "wb");
  if (record == nullptr) return 1;
  std::fprintf(record, "caption=%s\ntext=%s\nbuttons=%s\nowner=%s\nowner_visible=%d\nacp=%u\n",
               Utf8TextOf(box).c_str(), Utf8TextOf(GetDlgItem(box, 0xFFFF)).c_str(),
               buttons.c_str(), owner ? Utf8TextOf(owner).c_str() : "",
               owner && IsWindowVisible(owner) ? 1 : 0, GetACP());
  std::fclose(record);

  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
  return 0;
}
