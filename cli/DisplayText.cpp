#include "DisplayText.h"

#include <cstdint>

namespace cli {
namespace {

constexpr std::size_t kShownWhenCut = 64;

void AppendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// Length of the well-formed, printable UTF-8 sequence at the start of `s`, or 0.
std::size_t PrintableUtf8Length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // C1 controls (U+0080..U+009F) are read as escape sequences by some terminals.
    const bool c1Control = code <= 0x9F;
    if (overlong || surrogate || c1Control || code > 0x10FFFF) return 0;
    return length;
}

bool IsPlainAscii(char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }

void AppendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t plain = i;
        while (plain < text.size() && IsPlainAscii(text[plain])) ++plain;
        out.append(text, i, plain - i);
        if (plain == text.size()) return;
        i = plain;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t length = PrintableUtf8Length(text.substr(i))) {
                out.append(text, i, length);
                i += length;
                continue;
            }
            AppendHexEscape(out, c);
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            AppendHexEscape(out, c);  // other C0 controls and DEL
        }
        ++i;
    }
}

}  // namespace

std::string DisplayText(std::string_view text, std::size_t maxShownBytes) {
    std::string out;
    AppendDisplayText(out, text, maxShownBytes);
    return out;
}

void AppendDisplayText(std::string& out, std::string_view text, std::size_t maxShownBytes) {
    if (text.size() <= maxShownBytes) return AppendEscaped(out, text);
    std::size_t shown = std::min(kShownWhenCut, maxShownBytes);
    // Back off to a character boundary so the cut does not split a UTF-8 sequence.
    for (int i = 0; i < 3 && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80;
         ++i) {
        --shown;
    }
    AppendEscaped(out, text.substr(0, shown));
    out += "...(+" + std::to_string(text.size() - shown) + " bytes)";
}

}  // namespace cli
