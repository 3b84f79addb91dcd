#pragma once

#include <string>
#include <string_view>

namespace forms {

// The text of the error box: the message, with a period added unless it is empty or its
// last character is "." or anything of a lower code (a space, "!", ")").
std::string ErrorBoxText(std::string_view message);

}  // namespace forms
