// The Windows error box's message as the system's box shows it, read from inside the box's
// own modal loop under Wine.
#include "forms/ErrorBox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "forms/win32/Win32Text.h"
#include "text/Utf8.h"

namespace forms {
namespace {

// What the box on screen showed, read by a timer that its modal loop runs, which then
// closes it with OK.
std::wstring shownMessage;
bool boxFound = false;

BOOL CALLBACK ReadMessage(HWND child, LPARAM) {
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    const bool icon = (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (std::wstring(kind) != L"Static" || icon) return TRUE;
    shownMessage.assign(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    shownMessage.resize(static_cast<std::size_t>(
        GetWindowTextW(child, shownMessage.data(), static_cast<int>(shownMessage.size()))));
    return FALSE;
}

BOOL CALLBACK ReadAndCloseBox(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (std::wstring(kind) != L"#32770") return TRUE;
    EnumChildWindows(window, ReadMessage, 0);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    boxFound = true;
    return FALSE;
}

// Until the box is there, the timer comes again.
void CALLBACK WhenTheBoxIsUp(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), ReadAndCloseBox, 0);
    if (boxFound) KillTimer(nullptr, timer);
}

std::wstring MessageShownFor(const std::string& text) {
    shownMessage.clear();
    boxFound = false;
    SetTimer(nullptr, 0, 100, WhenTheBoxIsUp);
    ShowErrorBox("letra-dni", text);
    return shownMessage;
}

// A word too wide for the screen is broken into lines; a character beyond U+FFFF, two
// UTF-16 units, stays whole on one of them. The prefixes start the run of such characters
// at either parity of a line's units.
struct LongWordCase {
    const char* prefix;
    const char* character;
};

void PrintTo(const LongWordCase& word, std::ostream* os) {
    *os << '"' << word.prefix << "\" followed by U+" << std::hex << std::uppercase
        << static_cast<std::uint32_t>(text::DecodeUtf8(word.character).code);
}

class LongWord : public testing::TestWithParam<LongWordCase> {};

TEST_P(LongWord, IsBrokenBetweenCharactersOnly) {
    std::string word = GetParam().prefix;
    for (int i = 0; i < 120; ++i) word += GetParam().character;
    const std::wstring shown = MessageShownFor(word);
    std::wstring joined;
    for (const wchar_t unit : shown) {
        if (unit != L'\n') joined += unit;
    }
    EXPECT_NE(shown.find(L'\n'), std::wstring::npos) << "the word was not broken";
    EXPECT_EQ(joined, ToUtf16(word));
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const bool high = IS_HIGH_SURROGATE(shown[at]);
        const bool low = IS_LOW_SURROGATE(shown[at]);
        EXPECT_FALSE(high && !(at + 1 < shown.size() && IS_LOW_SURROGATE(shown[at + 1])))
            << "a first half alone at unit " << at;
        EXPECT_FALSE(low && !(at > 0 && IS_HIGH_SURROGATE(shown[at - 1])))
            << "a second half alone at unit " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(BeyondTheFirstPlane, LongWord,
                         testing::Values(LongWordCase{"", "\U0001F600"},
                                         LongWordCase{"1", "\U0001F600"},
                                         LongWordCase{"", "\U0001D7CE"},
                                         LongWordCase{"1", "\U0001D7CE"},
                                         LongWordCase{"12", "\U00020BB7"}));

}  // namespace
}  // namespace forms
