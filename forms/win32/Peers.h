#pragma once

// What the form objects hold in the Win32 backend. For the backend itself; the window's
// own code never includes it.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/TApplication.h"
#include "forms/TControl.h"
#include "forms/TForm.h"

namespace forms {

// A rectangle in pixels at 96 dots per inch, as the window's code gives it. The peers
// scale it to the window's current resolution.
struct LogicalRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TApplication::Peer {};

struct TForm::Peer {
    HWND window = nullptr;
    // The frame's position and the client area's size.
    LogicalRect bounds;
    std::vector<std::wstring> fontFamilies;
    int fontPixels = 0;
    HFONT font = nullptr;
    UINT dpi = 96;
    // The control that gets the focus back when the form is activated again.
    HWND lastFocus = nullptr;
    bool isMainForm = false;
    std::vector<TControl::Peer*> controls;
};

struct TControl::Peer {
    HWND handle = nullptr;
    const TForm::Peer* form = nullptr;
    LogicalRect bounds;
    // Labels only: the size follows the text rather than `bounds`.
    bool autoSize = false;
    // The first half of a character typed as two UTF-16 units.
    wchar_t pendingHighSurrogate = 0;
};

// The control whose native window this is, or null.
inline TControl* ControlOf(HWND handle) {
    return reinterpret_cast<TControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// The peer of a new control: a visible child window of the form, of a system class.
std::unique_ptr<TControl::Peer> MakeControlPeer(TForm& owner, const wchar_t* className, DWORD style,
                                                DWORD exStyle = 0);

// Whether the window is a form's own (not a control's, not a message box's).
bool IsFormWindow(HWND window);

}  // namespace forms
