#include "forms/ErrorBoxText.h"

#include "text/QuotedText.h"

namespace forms {
namespace {

std::string Shown(std::string_view text) { return text::Quoted(text, text::Display::Window); }

}  // namespace

std::string ErrorBoxText(std::string_view message) {
    const bool period = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    std::string text;
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open != std::string_view::npos && close > open) {
        text = Shown(message.substr(0, open + 1)) +
               Shown(message.substr(open + 1, close - open - 1)) + Shown(message.substr(close));
    } else {
        text = Shown(message);
    }
    if (period) text += '.';
    return text;
}

std::string ErrorBoxTitle(std::string_view applicationTitle) { return Shown(applicationTitle); }

}  // namespace forms
