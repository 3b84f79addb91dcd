#pragma once

#include <string>
#include <string_view>

namespace forms {

// The text of the error box for an error's message. A period is added unless the message
// is empty or its last character is "." or anything of a lower code (a space, "!", ")").
// The quoted part, between the first and the last "'", is user input, shown as untrusted
// text is everywhere (text::Display::Window), so that it cannot disturb the sentence
// around it. A message without a quoted part is shown whole the same way.
std::string ErrorBoxText(std::string_view message);

}  // namespace forms
