#include "forms/TButton.h"

#include "forms/win32/Peers.h"
#include "forms/win32/Win32Text.h"

namespace forms {

// BS_PUSHBUTTON, never BS_DEFPUSHBUTTON: Enter in the field is the field's key.
TButton::TButton(TForm& owner)
    : TControl(owner, MakeControlPeer(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)) {}

std::string TButton::Caption() const { return TextOf(GetPeer().handle); }

void TButton::SetCaption(std::string_view caption) { SetTextOf(GetPeer().handle, caption); }

}  // namespace forms
