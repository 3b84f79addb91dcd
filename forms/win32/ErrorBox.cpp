#include "forms/ErrorBox.h"

#include <windows.h>

#include <algorithm>

#include "forms/ErrorBoxText.h"
#include "forms/win32/Win32Text.h"

namespace forms {
namespace {

bool IsIsolateMark(wchar_t c) { return c == 0x2068 || c == 0x2069; }

// Older text renderers (Wine's among them) draw the direction isolates as boxes. Around a
// text of ASCII only, which holds no right-to-left character, they change nothing.
std::wstring BoxText(std::string_view message) {
    std::wstring text = ToUtf16(ErrorBoxText(message));
    if (std::all_of(text.begin(), text.end(),
                    [](wchar_t c) { return c < 0x80 || IsIsolateMark(c); }))
        std::erase_if(text, IsIsolateMark);
    return text;
}

}  // namespace

// The system's message box. With no active window to own it, it still holds every window
// of the program until it is closed.
void ShowErrorBox(std::string_view caption, std::string_view message) {
    const HWND owner = GetActiveWindow();
    MessageBoxW(owner, BoxText(message).c_str(), ToUtf16(caption).c_str(),
                MB_ICONSTOP | MB_OK | (owner ? 0 : MB_TASKMODAL));
}

}  // namespace forms
