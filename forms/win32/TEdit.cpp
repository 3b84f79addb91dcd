#include "forms/TEdit.h"

// commctrl.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cwchar>
#include <string>

#include "forms/win32/Guarded.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Win32Text.h"
#include "text/PastedLine.h"

namespace forms {
namespace {

void ForwardCharacter(HWND handle, char32_t key, LPARAM lParam) {
    if (key > 0xFFFF) {
        key -= 0x10000;
        DefSubclassProc(handle, WM_CHAR, 0xD800 + (key >> 10), lParam);
        DefSubclassProc(handle, WM_CHAR, 0xDC00 + (key & 0x3FF), lParam);
    } else {
        DefSubclassProc(handle, WM_CHAR, key, lParam);
    }
}

// A typed character reaches OnKeyPress before the field: the handler may change it or,
// with 0, swallow it. A character beyond the first 65536 comes as two messages, and the
// handler sees it once, whole.
LRESULT TypedCharacter(TEdit& edit, HWND handle, WPARAM unit, LPARAM lParam) {
    TControl::Peer& peer = edit.GetPeer();
    if (IS_HIGH_SURROGATE(unit)) {
        peer.pendingHighSurrogate = static_cast<wchar_t>(unit);
        return 0;
    }
    char32_t key = static_cast<char32_t>(unit);
    if (IS_LOW_SURROGATE(unit) && peer.pendingHighSurrogate) {
        key = 0x10000 + ((char32_t{peer.pendingHighSurrogate} - 0xD800) << 10) + (unit - 0xDC00);
    }
    peer.pendingHighSurrogate = 0;
    if (!edit.KeyPressed(key)) return 0;
    if (key != 0) ForwardCharacter(handle, key, lParam);
    return 0;
}

// The control's own paste keeps a text up to its first line feed only, carriage returns and
// every other line break included.
void PasteFirstLine(HWND handle) {
    if (GetWindowLongPtrW(handle, GWL_STYLE) & ES_READONLY) return;
    if (!OpenClipboard(handle)) return;
    std::wstring line;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* pasted = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t size = wcsnlen(pasted, GlobalSize(data) / sizeof(wchar_t));
            line.assign(pasted, text::FirstPastedLineLength(pasted, size));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // As the control's own paste: cut at its limit, and undone by its Undo.
    if (!line.empty()) {
        SendMessageW(handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

LRESULT CALLBACK EditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR reference) {
    auto& edit = *reinterpret_cast<TEdit*>(reference);
    if (message == WM_CHAR) {
        return Guarded([&] { return TypedCharacter(edit, handle, wParam, lParam); });
    }
    // Shift+Insert pastes without a WM_PASTE in some versions of the control.
    const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT &&
                             GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
    if (message == WM_PASTE || shiftInsert) {
        return Guarded([handle] {
            PasteFirstLine(handle);
            return LRESULT{0};
        });
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(handle, EditProcedure, 0);
    return DefSubclassProc(handle, message, wParam, lParam);
}

}  // namespace

// ES_AUTOHSCROLL: one line that scrolls. A higher limit costs seconds per 64 K characters
// pasted.
TEdit::TEdit(TForm& owner)
    : TControl(owner, MakeControlPeer(owner, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                      WS_EX_CLIENTEDGE)) {
    SendMessageW(GetPeer().handle, EM_SETLIMITTEXT, MaxLength, 0);
    SetWindowSubclass(GetPeer().handle, EditProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

std::string TEdit::Text() const { return TextOf(GetPeer().handle); }

}  // namespace forms
