#pragma once

#include <string>
#include <string_view>

namespace text {

// Joins UTF-16 code units into characters, written in UTF-8, as the units arrive: an
// unpaired surrogate becomes U+FFFD, so that text holding one is reported rather than
// silently changed.
class Utf16ToUtf8 {
public:
    // Writes at most 6 bytes: a U+FFFD for a high surrogate left unpaired, and the unit's.
    char* Take(char16_t unit, char* out);
    // At the end of the text: a high surrogate still waiting becomes U+FFFD. Writes at most
    // 3 bytes.
    char* Finish(char* out);

private:
    char16_t highSurrogate_ = 0;  // waiting for its low half
};

// Whole texts, for systems whose own text is UTF-16 (Windows). Each byte that starts no
// well-formed UTF-8 sequence becomes U+FFFD (see DecodeUtf8), as does an unpaired surrogate.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);
// The same without the heap, for a program short of memory: writes at `out`, which has room
// for utf8.size() units, and returns the end of what it wrote.
char16_t* WriteUtf16(std::string_view utf8, char16_t* out);

}  // namespace text
