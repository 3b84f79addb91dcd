/*
 * Takes Tab and Enter key presses aimed at a form's controls and turns them into focus moves and
 * button clicks. A true result means the key is used up; false leaves it to normal handling.
 */
#include "forms/win32/FormKeys.h"

#include <iterator>

#include "forms/win32/Peers.h"

namespace forms {
namespace {

bool IsOfClass(HWND window, const wchar_t* className) {
    // Longer class names are cut to 15 characters, which still cannot match "Edit" or "Button".
    wchar_t name[16] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return lstrcmpiW(name, className) == 0;
}

bool IsPressed(int key) { return GetKeyState(key) < 0; }

}  // namespace

bool HandleFormKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || IsPressed(VK_MENU) || IsPressed(VK_CONTROL)) return false;
    const HWND form = GetAncestor(message.hwnd, GA_ROOT);
    // Keys sent to the form window itself, not to a control, are left alone.
    if (!form || form == message.hwnd || !IsFormWindow(form)) return false;

    if (message.wParam == VK_TAB) {
        const HWND next = GetNextDlgTabItem(form, GetFocus(), IsPressed(VK_SHIFT));
        if (!next) return false;
        SetFocus(next);
        // Entered from the keyboard, a field offers its whole text for replacing.
        if (IsOfClass(next, L"Edit")) SendMessageW(next, EM_SETSEL, 0, -1);
        return true;
    }
    if (message.wParam == VK_RETURN && IsOfClass(message.hwnd, L"Button")) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

}  // namespace forms
