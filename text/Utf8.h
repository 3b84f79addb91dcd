#pragma once

#include <cstdint>
#include <string_view>

namespace text {

// One character at the start of a UTF-8 text, or one byte there that starts no
// well-formed sequence.
struct Utf8Character {
    char32_t code;        // U+FFFD when not well formed
    std::uint8_t length;  // in bytes, 1 to 4
    bool wellFormed;
};

// Decodes the character that starts `bytes`, which is not empty. Overlong forms, encoded
// surrogates, code points above U+10FFFF, stray continuation bytes and sequences cut
// short are not well formed, and each of their bytes counts as a character of its own:
// the bytes after it are read afresh, so that one bad byte never swallows good ones.
Utf8Character DecodeUtf8(std::string_view bytes);

// Writes a code point (U+10FFFF at most, no surrogate) in UTF-8 at `out`, which has room
// for 4 bytes; returns the end of what it wrote.
char* EncodeUtf8(char32_t code, char* out);

}  // namespace text
