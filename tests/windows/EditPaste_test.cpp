// The Windows field's paste and typing, on the system's own edit control under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "forms/TApplication.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Win32Text.h"
#include "support/PastedLineCases.h"

namespace forms {
namespace {

// The ways the control hears of a paste: the message itself, Ctrl+V's character, which the
// control turns into that message, and Shift+Insert, which it may paste by itself.
enum class Way { PasteMessage, ControlV, ShiftInsert };

void PrintTo(Way way, std::ostream* os) {
    *os << (way == Way::PasteMessage ? "WM_PASTE"
            : way == Way::ControlV   ? "Ctrl+V"
                                     : "Shift+Insert");
}

// Holds Shift down, as this thread's keyboard state, while the key is sent.
void PressShiftInsert(HWND field) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(field, WM_KEYDOWN, VK_INSERT, 0);
    SendMessageW(field, WM_KEYUP, VK_INSERT, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

void PasteInto(HWND field, Way way) {
    if (way == Way::PasteMessage) {
        SendMessageW(field, WM_PASTE, 0, 0);
    } else if (way == Way::ControlV) {
        SendMessageW(field, WM_CHAR, 0x16, 0);
    } else {
        PressShiftInsert(field);
    }
}

void PutOnClipboard(HWND owner, const std::string& utf8) {
    const std::wstring wide = ToUtf16(utf8);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(data, nullptr);
    std::memcpy(GlobalLock(data), wide.c_str(), bytes);
    GlobalUnlock(data);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, data), nullptr);
    CloseClipboard();
}

class FieldOnAForm : public testing::Test {
protected:
    FieldOnAForm() : edit_(form_.CreateControl<TEdit>()) {}
    HWND Field() const { return edit_->GetPeer().handle; }

    TForm form_;
    TEdit* edit_;
};

class Paste : public FieldOnAForm,
              public testing::WithParamInterface<std::tuple<Way, text::PastedLineCase>> {};

// As on Linux: the same table of pasted texts keeps the same first lines.
TEST_P(Paste, KeepsTheFirstLineOnly) {
    const auto& [way, paste] = GetParam();
    SetTextOf(Field(), "");
    PutOnClipboard(Field(), paste.pasted);
    PasteInto(Field(), way);
    EXPECT_EQ(edit_->Text(), paste.kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, Paste,
                         testing::Combine(testing::Values(Way::PasteMessage, Way::ControlV,
                                                          Way::ShiftInsert),
                                          testing::ValuesIn(text::PastedLineCases())));

// A paste that keeps nothing changes nothing: one into a read-only field, and one whose
// first line is empty, which must not delete the selection it would replace.
struct UnchangingPaste {
    const char* why;
    bool readOnly;
    std::string pasted;
};

void PrintTo(const UnchangingPaste& paste, std::ostream* os) { *os << paste.why; }

class PasteThatKeepsNothing : public FieldOnAForm,
                              public testing::WithParamInterface<std::tuple<Way, UnchangingPaste>> {
};

TEST_P(PasteThatKeepsNothing, LeavesTheTextAndItsSelection) {
    const auto& [way, paste] = GetParam();
    SetTextOf(Field(), "abc");
    SendMessageW(Field(), EM_SETREADONLY, paste.readOnly, 0);
    SendMessageW(Field(), EM_SETSEL, 1, 2);
    PutOnClipboard(Field(), paste.pasted);
    PasteInto(Field(), way);
    EXPECT_EQ(edit_->Text(), "abc");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1U);
    EXPECT_EQ(end, 2U);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasteThatKeepsNothing,
    testing::Combine(testing::Values(Way::PasteMessage, Way::ControlV, Way::ShiftInsert),
                     testing::Values(UnchangingPaste{"read_only", true, "12"},
                                     UnchangingPaste{"read_only_two_lines", true, "12\r\n34"},
                                     UnchangingPaste{"empty_first_line_lf", false, "\n12"},
                                     UnchangingPaste{"empty_first_line_crlf", false, "\r\n12"},
                                     UnchangingPaste{"empty_first_line_u2029", false,
                                                     "\u202912"})));

// The paste replaces the selection, is cut at the field's limit, and Undo takes it back.
TEST_F(FieldOnAForm, APasteReplacesTheSelectionUpToTheLimitAndIsUndone) {
    SetTextOf(Field(), "abc");
    SendMessageW(Field(), EM_SETSEL, 1, 2);
    PutOnClipboard(Field(), "12\r\n34");
    SendMessageW(Field(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit_->Text(), "a12c");
    SendMessageW(Field(), WM_UNDO, 0, 0);
    EXPECT_EQ(edit_->Text(), "abc");
    PutOnClipboard(Field(), std::string(TEdit::MaxLength + 10, '7'));
    SetTextOf(Field(), "");
    SendMessageW(Field(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit_->Text(), std::string(TEdit::MaxLength, '7'));
}

// A character beyond U+FFFF comes as two WM_CHAR messages, its UTF-16 units. The handler
// sees it once, whole, and the field shows it whole.
struct TypedCharacter {
    wchar_t high;
    wchar_t low;
    char32_t code;
    std::string utf8;
};

void PrintTo(const TypedCharacter& typed, std::ostream* os) {
    *os << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(typed.code);
}

class Typing : public FieldOnAForm, public testing::WithParamInterface<TypedCharacter> {};

TEST_P(Typing, JoinsTheTwoHalvesOfACharacter) {
    const TypedCharacter& typed = GetParam();
    std::vector<char32_t> seen;
    edit_->OnKeyPress = [&seen](TObject*, char32_t& key) { seen.push_back(key); };
    SetTextOf(Field(), "");
    SendMessageW(Field(), WM_CHAR, typed.high, 0);
    SendMessageW(Field(), WM_CHAR, typed.low, 0);
    EXPECT_EQ(seen, std::vector<char32_t>{typed.code});
    EXPECT_EQ(edit_->Text(), typed.utf8);
}

// A handler that changes a typed key into such a character puts it into the field whole.
TEST_P(Typing, PutsTheHandlersCharacterWhole) {
    const TypedCharacter& typed = GetParam();
    edit_->OnKeyPress = [&typed](TObject*, char32_t& key) { key = typed.code; };
    SetTextOf(Field(), "");
    SendMessageW(Field(), WM_CHAR, L'x', 0);
    EXPECT_EQ(edit_->Text(), typed.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    BeyondTheFirstPlane, Typing,
    testing::Values(TypedCharacter{0xD800, 0xDC00, U'\U00010000', "\U00010000"},
                    TypedCharacter{0xD83D, 0xDE00, U'\U0001F600', "\U0001F600"},
                    TypedCharacter{0xD835, 0xDFCE, U'\U0001D7CE', "\U0001D7CE"},
                    TypedCharacter{0xD842, 0xDFB7, U'\U00020BB7', "\U00020BB7"},
                    TypedCharacter{0xDBFF, 0xDFFF, U'\U0010FFFF', "\U0010FFFF"}));

}  // namespace
}  // namespace forms

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    forms::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
