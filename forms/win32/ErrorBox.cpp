#include "forms/ErrorBox.h"

#include <windows.h>

#include <string>

#include "forms/win32/Win32Text.h"

namespace forms {
namespace {

bool IsSpace(wchar_t unit) { return unit == L' ' || unit == L'\n'; }

// The system's box breaks its message between words only, so a word wider than the screen
// (a long number, a run of escapes) runs off it at a high resolution. Such a word is broken
// where, in the box's font, it fills half of the monitor's work area.
std::wstring BrokenToFit(const std::wstring& text, HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int lineWidth = (monitor.rcWork.right - monitor.rcWork.left) / 2;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               owner ? GetDpiForWindow(owner) : GetDpiForSystem());
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    std::wstring broken;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        while (end - at > 1) {
            int fits = 0;
            SIZE size{};
            GetTextExtentExPointW(screen, text.data() + at, static_cast<int>(end - at), lineWidth,
                                  &fits, nullptr, &size);
            if (size.cx <= lineWidth) break;
            std::size_t piece = fits > 0 ? static_cast<std::size_t>(fits) : 1;
            if (IS_HIGH_SURROGATE(text[at + piece - 1]) && piece > 1) --piece;
            broken.append(text, at, piece).push_back(L'\n');
            at += piece;
        }
        while (end < text.size() && IsSpace(text[end])) ++end;
        broken.append(text, at, end - at);
        at = end;
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return broken;
}

}  // namespace

// The system's message box. With no active window to own it, it still holds every window
// of the program until it is closed.
void ShowErrorBox(std::string_view caption, std::string_view text) {
    const HWND owner = GetActiveWindow();
    MessageBoxW(owner, BrokenToFit(ToUtf16(text), owner).c_str(), ToUtf16(caption).c_str(),
                MB_ICONSTOP | MB_OK | (owner ? 0 : MB_TASKMODAL));
}

}  // namespace forms
