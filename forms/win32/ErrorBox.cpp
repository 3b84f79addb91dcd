#include "forms/ErrorBox.h"

#include <windows.h>

#include "forms/ErrorBoxText.h"
#include "forms/win32/Win32Text.h"

namespace forms {

// The system's message box. With no active window to own it, it still holds every window
// of the program until it is closed.
void ShowErrorBox(std::string_view caption, std::string_view message) {
    const HWND owner = GetActiveWindow();
    MessageBoxW(owner, ToUtf16(ErrorBoxText(message)).c_str(),
                ToUtf16(ErrorBoxTitle(caption)).c_str(),
                MB_ICONSTOP | MB_OK | (owner ? 0 : MB_TASKMODAL));
}

}  // namespace forms
