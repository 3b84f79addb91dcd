/*
 * Runs a form as a native top-level window. The constructor passes the object to CreateWindowExW,
 * FormProcedure stores it in the window on WM_NCCREATE, and from then until WM_NCDESTROY the
 * messages go through Guarded to FormMessage. Bounds, font families and font size are kept
 * unscaled in the peer, so that a change of resolution can lay everything out again from them. The
 * window and the object may go in either order, and whichever goes first leaves null handles or no
 * window behind for the other.
 */
#include "forms/TForm.h"

#include <iterator>
#include <stdexcept>

#include "forms/TButton.h"
#include "forms/win32/FormLayout.h"
#include "forms/win32/Guarded.h"
#include "forms/win32/Win32Text.h"

namespace forms {
namespace {

constexpr wchar_t kFormClass[] = L"TForm";

// Null before WM_NCCREATE has stored the form and again after WM_NCDESTROY has cleared it.
TForm* FormOf(HWND window) {
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// As the form library does: the control that had the focus gets it back, or the first in
// tab order when none had it yet.
void RestoreFocus(TForm::Peer& form) {
    HWND target = form.lastFocus;
    // The remembered window may have been destroyed since, so it is checked before use.
    if (!target || !IsWindow(target)) target = GetNextDlgTabItem(form.window, nullptr, FALSE);
    if (target) SetFocus(target);
}

void ClickButton(HWND handle) {
    // A window with no control object, or one that is not a button, gives null here and is
    // ignored.
    if (auto* button = dynamic_cast<TButton*>(ControlOf(handle))) button->Click();
}

LRESULT FormMessage(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm::Peer& peer = form.GetPeer();
    switch (message) {
        case WM_COMMAND:
            // Menus and accelerators send WM_COMMAND too, but with a zero lParam; only a control
            // passes its window there.
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0)
                ClickButton(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Only a control of this form is remembered; otherwise the earlier choice stands.
                if (focus && IsChild(window, focus)) peer.lastFocus = focus;
                return 0;
            }
            if (!HIWORD(wParam)) RestoreFocus(peer);  // not while minimized
            return 0;
        // The form's own window does not keep the focus but hands it on to a control.
        case WM_SETFOCUS:
            RestoreFocus(peer);
            return 0;
        case WM_DPICHANGED: {
            // The resolution is stored first because ApplyFont makes the font and places the
            // controls by it. The frame then takes the rectangle the system suggests for the new
            // resolution.
            peer.dpi = HIWORD(wParam);
            ApplyFont(peer);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            // Ends the message loop in TApplication::Run, which then returns 0. Closing another
            // form leaves the program running.
            if (peer.isMainForm) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // The controls' windows went with this one.
            for (TControl::Peer* control : peer.controls) control->handle = nullptr;
            // Tells the destructor that there is no window left to destroy.
            peer.window = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the `this` given to CreateWindowExW. The few messages that come before
    // this one find no form and get the default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    TForm* form = FormOf(window);
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    return Guarded([&] { return FormMessage(*form, window, message, wParam, lParam); });
}

HICON LoadMainIcon(HINSTANCE instance, int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void RegisterFormClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadMainIcon(instance, SM_CXICON);
    windowClass.hIconSm = LoadMainIcon(instance, SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A window class takes a system colour as its index plus one, so that no colour is confused
    // with a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

bool IsFormWindow(HWND window) {
    // One unit longer than the class name with its zero, 7 in all, so a longer name is not cut
    // down to a match: "TFormX" is read as 6 letters and differs, where 6 units would have left
    // "TForm".
    wchar_t name[std::size(kFormClass) + 1] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring_view(name) == kFormClass;
}

TForm::TForm() : peer_(std::make_unique<Peer>()) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A static is initialized once, so the class is registered with the first form and shared by
    // later ones.
    static const bool registered = (RegisterFormClass(instance), true);
    (void)registered;
    peer_->window =
        CreateWindowExW(kFormExStyle, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!peer_->window) throw std::runtime_error("cannot create a window");
    peer_->dpi = GetDpiForWindow(peer_->window);
}

TForm::~TForm() {
    // The controls go first, while the peer whose list their destructors edit still exists. The
    // font goes last, after the windows that draw with it.
    controls_.clear();
    if (peer_->window) DestroyWindow(peer_->window);
    if (peer_->font) DeleteObject(peer_->font);
}

void TForm::SetCaption(std::string_view caption) {
    SetWindowTextW(peer_->window, ToUtf16(caption).c_str());
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight) {
    peer_->bounds = {left, top, clientWidth, clientHeight};
    PlaceForm(*peer_);
}

void TForm::SetFont(std::initializer_list<std::string_view> families, int pixelSize) {
    peer_->fontFamilies.clear();
    for (std::string_view family : families) peer_->fontFamilies.push_back(ToUtf16(family));
    // Size and families are stored before ApplyFont, which reads them now and again at each change
    // of resolution.
    peer_->fontPixels = pixelSize;
    ApplyFont(*peer_);
}

void TForm::Show() {
    // Maximized or minimized only when the starter asked for it; normal otherwise.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    int show = SW_SHOWNORMAL;
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        // Any other request, such as SW_HIDE, is ignored and the form is shown normally.
        if (startup.wShowWindow == SW_SHOWMAXIMIZED || startup.wShowWindow == SW_SHOWMINNOACTIVE)
            show = startup.wShowWindow;
    }
    ShowWindow(peer_->window, show);
    // Paints the form now rather than when the message loop first runs idle.
    UpdateWindow(peer_->window);
}

void TForm::ChainTabOrder() {
    // Tab stops only at the controls that have a tab order.
    for (const auto& control : controls_) {
        const HWND handle = control->GetPeer().handle;
        const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
        // A control with tab order -1 loses WS_TABSTOP even if it was created with it; one with 0
        // or more gains it.
        SetWindowLongPtrW(
            handle, GWL_STYLE,
            control->TabOrder() >= 0 ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
    }
    const std::vector<TControl*> chain = TabChain();
    // The dialog navigation functions follow the windows' order.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // Puts each window right behind its predecessor. For A, B, C, B goes behind A and then C
        // behind B; a chain of one or none needs no move.
        SetWindowPos(chain[i]->GetPeer().handle, chain[i - 1]->GetPeer().handle, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace forms
