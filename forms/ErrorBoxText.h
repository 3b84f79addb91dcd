#pragma once

#include <string>
#include <string_view>

namespace forms {

// The text of the error box for an error's message. A period is added unless the message
// is empty or its last character is "." or anything of a lower code (a space, "!", ")").
// `quoted`, a view into the message, is the user's own text, shown as untrusted text is
// everywhere (text::Display::Window), so that it cannot disturb the sentence around it. A
// message that quotes nothing (`quoted` has no data) is shown whole the same way.
std::string ErrorBoxText(std::string_view message, std::string_view quoted = {});

// The error box's title for the application's title, which comes from the executable's name
// and so is untrusted too: shown by the same rule, so that no control or directional
// character in a file name reaches the title bar.
std::string ErrorBoxTitle(std::string_view applicationTitle);

}  // namespace forms
