/*
 * Turns a form's logical bounds and font size, given for 96 dpi, into pixels at the form's dpi and
 * applies them to its windows. ApplyFont creates the font, hands it to each control and places the
 * control again, because an auto-sized control takes its size from its text in that font.
 * PlaceForm handles the outer window separately.
 */
#include "forms/win32/FormLayout.h"

#include <string>

#include "forms/win32/Win32Text.h"

namespace forms {
namespace {

int CALLBACK StopAtFirstFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration; one match is enough.
    return 0;
}

bool IsInstalled(HDC dc, const std::wstring& family) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // The face name must fit with its terminator, so 31 characters is the limit. copy() writes no
    // terminator; the zeroed query supplies it.
    if (family.size() >= LF_FACESIZE) return false;
    family.copy(query.lfFaceName, family.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &query, StopAtFirstFont, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The first of the families that the system has; its own choice when it has none.
std::wstring ChooseFamily(const std::vector<std::wstring>& families) {
    HDC screen = GetDC(nullptr);
    std::wstring chosen;
    for (const std::wstring& family : families) {
        if (IsInstalled(screen, family)) {
            chosen = family;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen;
}

SIZE TextSize(HWND control, HFONT font) {
    const std::wstring text = ToUtf16(TextOf(control));
    HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT bounds{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE);
    // The font must be out of the device context before it is released, since a selected font
    // cannot be properly deleted later.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

int ScaleToDpi(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), 96); }

void PlaceForm(const TForm::Peer& form) {
    const UINT dpi = form.dpi;
    RECT frame{0, 0, ScaleToDpi(form.bounds.width, dpi), ScaleToDpi(form.bounds.height, dpi)};
    // The bounds give the client size. This grows the rectangle outwards by the frame, making left
    // and top zero or negative, so the window's size is the difference of the edges.
    AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, dpi);
    SetWindowPos(form.window, nullptr, ScaleToDpi(form.bounds.left, dpi),
                 ScaleToDpi(form.bounds.top, dpi), frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceControl(const TControl::Peer& control) {
    const TForm::Peer& form = *control.form;
    const UINT dpi = form.dpi;
    int width = ScaleToDpi(control.bounds.width, dpi);
    int height = ScaleToDpi(control.bounds.height, dpi);
    // The measured text is already in pixels, so it replaces the scaled size and is not scaled
    // again.
    if (control.autoSize) {
        const SIZE text = TextSize(control.handle, form.font);
        width = text.cx;
        height = text.cy;
    }
    SetWindowPos(control.handle, nullptr, ScaleToDpi(control.bounds.left, dpi),
                 ScaleToDpi(control.bounds.top, dpi), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApplyFont(TForm::Peer& form) {
    if (form.fontPixels > 0) {
        const std::wstring family = ChooseFamily(form.fontFamilies);
        HFONT font =
            CreateFontW(-ScaleToDpi(form.fontPixels, form.dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
        // If creation fails, the form keeps the font it had.
        if (font) {
            if (form.font) DeleteObject(form.font);
            form.font = font;
        }
    }
    for (TControl::Peer* control : form.controls) {
        if (form.font)
            SendMessageW(control->handle, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), TRUE);
        PlaceControl(*control);
    }
}

}  // namespace forms
