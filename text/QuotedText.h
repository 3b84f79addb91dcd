#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Where untrusted text is shown. The same text is kept and escaped alike everywhere;
// the display decides only what else needs escaping and whether it is isolated.
enum class Display {
    // Backslashes are doubled, so that every escape reads back unambiguously.
    Utf8Terminal,
    // As Utf8Terminal, and every byte above 0x7F is escaped too: a terminal outside a
    // UTF-8 locale may read any of them as a control, such as 0x9B.
    AsciiTerminal,
    // A backslash shows as typed. Text that could reorder the sentence around it is
    // isolated from it (U+2068 ... U+2069).
    Window,
};

// Texts longer than this many bytes are cut, saying how many bytes were left out.
inline constexpr std::size_t kMaxWholeBytes = 80;
// The bytes of a text's start that suffice to show it, however long it is.
inline constexpr std::size_t kHeadBytes = kMaxWholeBytes + 1;
// The most that WriteQuoted writes: every kept byte escaped, the cut's note, the isolates.
inline constexpr std::size_t kMaxQuotedSize = kMaxWholeBytes * 4 + 32 + 6;

// Shows untrusted bytes so that no input can drive the terminal or disguise the message
// around it: characters that IsEscaped names, bytes that are not well-formed UTF-8 and
// controls become escapes of their bytes ("\x1B", "\t", "\r"), and a long text keeps its
// first 64 bytes, never splitting a character, followed by "...(+N bytes)".
// `head` is the text of `size` bytes, or at least its first kHeadBytes bytes. Writes at
// most kMaxQuotedSize bytes at `out` and returns the end of what it wrote.
char* WriteQuoted(char* out, std::string_view head, std::size_t size, Display display);

std::string Quoted(std::string_view text, Display display);

}  // namespace text
