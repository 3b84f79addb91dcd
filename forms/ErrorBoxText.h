#pragma once

#include <string>
#include <string_view>

namespace forms {

// The text of the error box for an error's message. A period is added unless the message
// is empty or its last character is "." or anything of a lower code (a space, "!", ")").
// The quoted part, between the first and the last "'", is user input: it is shown so that
// it cannot disturb the sentence around it. Control characters become visible symbols,
// the input is isolated from the sentence's direction (U+2068 ... U+2069), and a long one
// keeps only its first and last characters, with the count of those left out between.
// A message without a quoted part gets the same treatment, without the isolation.
std::string ErrorBoxText(std::string_view message);

}  // namespace forms
