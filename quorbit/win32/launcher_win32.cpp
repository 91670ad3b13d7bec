// quorbit on Windows: starts the installer that fits the Windows version, or says that the
// system is not supported, and ends with 0 before its own dialog is ever shown.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "launcher/launch_decision.h"
#include "win32/resource.h"

static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record is 148 bytes");

namespace {

// The message box caption of an application whose name is not set: the executable's file name.
std::string AppName() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return quorbit::ExecutableTitle(path);
}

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
        [](const std::string& commandLine) { WinExec(commandLine.c_str(), SW_SHOW); },
        [hDlg](const std::string& text) {
          MessageBoxA(hDlg, text.c_str(), AppName().c_str(), MB_OK);
        });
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
