#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace forms {

// Every text crosses into the Win32 calls here: UTF-8 in the forms layer, UTF-16 there.
std::wstring ToUtf16(std::string_view text);
std::string ToUtf8(std::wstring_view text);

// A window's text (a caption, a field's contents), and setting it.
std::string TextOf(HWND window);
void SetTextOf(HWND window, std::string_view text);

// The system's lowering (CharLowerBuff), for the application title.
std::string LowerCase(std::string_view text);

}  // namespace forms
