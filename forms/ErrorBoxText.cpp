#include "forms/ErrorBoxText.h"

namespace forms {
namespace {

// Inputs up to this many characters are shown whole; longer ones keep this many at each
// end. Both bound the box's size, and an English sentence stays readable around them.
constexpr std::size_t kShownWhole = 80;
constexpr std::size_t kKeptAtEachEnd = 32;

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kFirstStrongIsolate = U'\u2068';
constexpr char32_t kPopDirectionalIsolate = U'\u2069';

// Decodes the UTF-8 character at `at` and moves past it. A byte that starts no valid
// sequence is one character, U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || at + length > text.size())) length = 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            length = 0;
        else
            code = (code << 6) | (byte(at + i) & 0x3F);
    }
    constexpr std::size_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || code < kShortest[length] || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The byte offset `count` characters after `from`.
std::size_t Advance(std::string_view text, std::size_t from, std::size_t count) {
    for (; count > 0 && from < text.size(); --count) NextCharacter(text, from);
    return from;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) NextCharacter(text, at);
    return count;
}

// Appends a piece of input with every character visible: a control character as its
// symbol (line feed as U+240A), a line or paragraph separator as U+2424. When `isolated`,
// the piece goes between U+2068 and U+2069, with its own isolates balanced, so that nothing
// in it can reach the text around it.
void AppendVisible(std::string& out, std::string_view piece, bool isolated) {
    if (isolated) AppendUtf8(out, kFirstStrongIsolate);
    int openIsolates = 0;
    for (std::size_t at = 0; at < piece.size();) {
        char32_t code = NextCharacter(piece, at);
        if (code < 0x20) {
            code += 0x2400;
        } else if (code == 0x7F) {
            code = U'\u2421';
        } else if ((code >= 0x80 && code < 0xA0)) {
            code = kReplacement;
        } else if (code == U'\u2028' || code == U'\u2029') {
            code = U'\u2424';
        } else if (isolated && code >= U'\u2066' && code <= U'\u2068') {
            ++openIsolates;
        } else if (isolated && code == kPopDirectionalIsolate) {
            if (openIsolates == 0)
                code = kReplacement;
            else
                --openIsolates;
        }
        AppendUtf8(out, code);
    }
    if (isolated) {
        for (; openIsolates > 0; --openIsolates) AppendUtf8(out, kPopDirectionalIsolate);
        AppendUtf8(out, kPopDirectionalIsolate);
    }
}

// The input shown whole, or its two ends with the count of the characters left out.
void AppendShortened(std::string& out, std::string_view input, bool isolated) {
    const std::size_t count = CountCharacters(input);
    if (count <= kShownWhole) return AppendVisible(out, input, isolated);
    const std::size_t headEnd = Advance(input, 0, kKeptAtEachEnd);
    const std::size_t tailStart = Advance(input, headEnd, count - 2 * kKeptAtEachEnd);
    AppendVisible(out, input.substr(0, headEnd), isolated);
    out += " \u2026 " + std::to_string(count - 2 * kKeptAtEachEnd) + " characters left out \u2026 ";
    AppendVisible(out, input.substr(tailStart), isolated);
}

}  // namespace

std::string ErrorBoxText(std::string_view message) {
    const bool period = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    std::string text;
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open != std::string_view::npos && close > open) {
        AppendVisible(text, message.substr(0, open + 1), false);
        AppendShortened(text, message.substr(open + 1, close - open - 1), true);
        AppendVisible(text, message.substr(close), false);
    } else {
        AppendShortened(text, message, false);
    }
    if (period) text += '.';
    return text;
}

}  // namespace forms
