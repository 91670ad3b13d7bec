// quorbit on Windows: starts the installer that fits the Windows version, or says that the
// system is not supported, and ends with 0 before its own dialog is ever shown.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "launcher/launch_decision.h"
#include "win32/resource.h"

static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record is 148 bytes");

namespace {

// The message box caption of an application whose name is not set: the executable's file name.
struct AppName {
  AppName() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string_view title = quorbit::ExecutableTitle(path);
    std::memcpy(text, title.data(), title.size());
    text[title.size()] = '\0';
  }
  char text[MAX_PATH + 1];
};

// Dialog template 102; its initialisation does all the work and never returns.
class CLauncherDlg {
 public:
  explicit CLauncherDlg(HINSTANCE hInstance)
      : m_hInstance(hInstance), m_hIcon(LoadIconA(hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

  INT_PTR DoModal() {
    return DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(IDD_QUORBIT_DIALOG), nullptr,
                           &CLauncherDlg::DialogProc, reinterpret_cast<LPARAM>(this));
  }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) reinterpret_cast<CLauncherDlg*>(lParam)->OnInitDialog(hDlg);
    return FALSE;
  }

  [[noreturn]] void OnInitDialog(HWND hDlg) {
    SendMessageA(hDlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(hDlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = 148;
    GetVersionExA(&version);

    quorbit::Launch(
        version.dwPlatformId, version.dwMajorVersion,
        [](std::string_view commandLine) { WinExec(commandLine.data(), SW_SHOW); },
        [hDlg](std::string_view text) { MessageBoxA(hDlg, text.data(), AppName().text, MB_OK); });
    std::exit(0);  // inside the initialisation, so the visible dialog is never shown
  }

  HINSTANCE m_hInstance;
  HICON m_hIcon;
};

class CLauncherApp {
 public:
  BOOL InitInstance(HINSTANCE hInstance) {
    CLauncherDlg dlg(hInstance);
    dlg.DoModal();
    return FALSE;  // not reached: the dialog's initialisation ends the process
  }
};

CLauncherApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  theApp.InitInstance(hInstance);
  return 0;
}
