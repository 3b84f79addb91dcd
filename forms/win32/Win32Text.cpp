/*
 * Converts between the forms layer's UTF-8 and the system's UTF-16, and reads, sets and lowers
 * text through that pair. Each conversion calls the system twice, first without a buffer to learn
 * the length, then to fill a string of that length.
 */
#include "forms/win32/Win32Text.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace forms {
namespace {

int CheckedLength(std::size_t size) {
    if (size > INT_MAX) throw std::length_error("text too long");
    return static_cast<int>(size);
}

}  // namespace

std::wstring ToUtf16(std::string_view text) {
    // The conversion call treats a length of zero as an error, so empty text returns early.
    if (text.empty()) return {};
    const int size = CheckedLength(text.size());
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), CheckedLength(wide.size()));
    return wide;
}

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = CheckedLength(text.size());
    std::string narrow(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), CheckedLength(narrow.size()),
                        nullptr, nullptr);
    return narrow;
}

std::string TextOf(HWND window) {
    // The extra unit makes room for the terminator; resizing to the count copied drops it again.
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
