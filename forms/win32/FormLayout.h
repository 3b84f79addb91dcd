#pragma once

#include "forms/win32/Peers.h"

namespace forms {

// Window styles of every form: sizeable, with a system menu, minimize and maximize.
inline constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
inline constexpr DWORD kFormExStyle = 0;

// Pixels at the form's resolution for pixels at 96 dots per inch.
int ScaleToDpi(int logical, UINT dpi);

// Puts the form's frame where its logical bounds say, around a client area of their size.
void PlaceForm(const TForm::Peer& form);

// Puts a control at its logical bounds; an auto-sized label takes its text's size.
void PlaceControl(const TControl::Peer& control);

// Makes the form's font for its current resolution, gives it to every control and
// places them all again.
void ApplyFont(TForm::Peer& form);

}  // namespace forms
