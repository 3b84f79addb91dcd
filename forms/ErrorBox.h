#pragma once

#include <string_view>

namespace forms {

// Shows the text (as ErrorBoxText makes it) in a modal box owned by the active window,
// with the stop icon, a single OK button and the caption, and returns when the user has
// closed it.
void ShowErrorBox(std::string_view caption, std::string_view text);

}  // namespace forms
