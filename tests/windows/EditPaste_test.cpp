// The Windows field's paste, on the system's own edit control under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <tuple>

#include "forms/TApplication.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Win32Text.h"
#include "tests/text/PastedLineCases.h"

namespace forms {
namespace {

// The ways the control hears of a paste: the message itself, Ctrl+V's character, which the
// control turns into that message, and Shift+Insert, which it may paste by itself.
enum class Way { PasteMessage, ControlV, ShiftInsert };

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
    if (way == Way::PasteMessage) {
        SendMessageW(Field(), WM_PASTE, 0, 0);
    } else if (way == Way::ControlV) {
        SendMessageW(Field(), WM_CHAR, 0x16, 0);
    } else {
        PressShiftInsert(Field());
    }
    EXPECT_EQ(edit_->Text(), paste.kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, Paste,
                         testing::Combine(testing::Values(Way::PasteMessage, Way::ControlV,
                                                          Way::ShiftInsert),
                                          testing::ValuesIn(text::PastedLineCases())));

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

}  // namespace
}  // namespace forms

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    forms::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
