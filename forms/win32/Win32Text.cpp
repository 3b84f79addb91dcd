/*
 * Converts between the UTF-8 its callers use and the UTF-16 the Win32 calls take; reading, setting
 * and lower-casing text all go through those two conversions.
 */
#include "forms/win32/Win32Text.h"

#include <windows.h>

#include "text/Utf16.h"

namespace forms {

// wchar_t is UTF-16 on Windows.
std::wstring ToUtf16(std::string_view text) {
    const std::u16string wide = text::Utf16FromUtf8(text);
    return {wide.begin(), wide.end()};
}

std::string ToUtf8(std::wstring_view text) {
    return text::Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

std::string TextOf(HWND window) {
    // One more than the reported length, for the terminating zero GetWindowTextW writes. The
    // resize then keeps only the characters copied, so a failed read gives an empty text.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ToUtf8(text);
}

void SetTextOf(HWND window, std::string_view text) {
    SetWindowTextW(window, ToUtf16(text).c_str());
}

std::string LowerCase(std::string_view text) {
    std::wstring wide = ToUtf16(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return ToUtf8(wide);
}

}  // namespace forms
