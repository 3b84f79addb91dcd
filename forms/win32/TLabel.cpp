#include "forms/TLabel.h"

#include "forms/win32/FormLayout.h"
#include "forms/win32/Win32Text.h"

namespace forms {

// SS_LEFTNOWORDWRAP: one line, and text wider than the label is cut off. SS_NOPREFIX:
// shown as typed, "&" included.
TLabel::TLabel(TForm& owner)
    : TControl(owner, MakeControlPeer(owner, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {
    GetPeer().autoSize = autoSize_;
}

std::string TLabel::Caption() const { return TextOf(GetPeer().handle); }

void TLabel::SetCaption(std::string_view caption) {
    SetTextOf(GetPeer().handle, caption);
    if (autoSize_) PlaceControl(GetPeer());
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    GetPeer().autoSize = autoSize;
    PlaceControl(GetPeer());
}

// Screen readers name a field after the static text right before it among the windows.
void TLabel::SetFocusControl(TControl& control) {
    const HWND before = GetWindow(control.GetPeer().handle, GW_HWNDPREV);
    if (before == GetPeer().handle) return;
    SetWindowPos(GetPeer().handle, before ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace forms
