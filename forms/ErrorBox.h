#pragma once

#include <string_view>

namespace forms {

// Shows the message (as ErrorBoxText gives it) in a modal box owned by the active window,
// with the stop icon, a single OK button and the caption (as ErrorBoxTitle gives it), and
// returns when the user has closed it.
void ShowErrorBox(std::string_view caption, std::string_view message);

}  // namespace forms
