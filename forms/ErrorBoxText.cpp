/*
 * Runs an error's message and the application's title through the window quoting before they reach
 * the error box.
 */
#include "forms/ErrorBoxText.h"

#include "text/QuotedText.h"

namespace forms {
namespace {

std::string Shown(std::string_view text) { return text::Quoted(text, text::Display::Window); }

}  // namespace

std::string ErrorBoxText(std::string_view message, std::string_view quoted) {
    // The cast keeps a UTF-8 byte such as 0xB3 above "."; as a signed char it would compare as
    // negative.
    const bool period = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    std::string text;
    if (quoted.data() != nullptr) {
        // A pointer difference, so `quoted` must lie in the message's own buffer.
        const auto start = static_cast<std::size_t>(quoted.data() - message.data());
        text = Shown(message.substr(0, start)) + Shown(quoted) +
               Shown(message.substr(start + quoted.size()));
    } else {
        text = Shown(message);
    }
    if (period) text += '.';
    return text;
}

std::string ErrorBoxTitle(std::string_view applicationTitle) { return Shown(applicationTitle); }

}  // namespace forms
