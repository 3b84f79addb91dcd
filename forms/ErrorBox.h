#pragma once

#include <string_view>

namespace forms {

// Shows the text (as ErrorBoxText makes it) in a modal box owned by the active window,
// with the stop icon, a single OK button and the caption (as ErrorBoxTitle makes it). On the
// desktop it returns when the user has closed it; a page cannot wait inside an event, so
// there it returns at once, and the page takes no input until the box is closed.
void ShowErrorBox(std::string_view caption, std::string_view text);

}  // namespace forms
