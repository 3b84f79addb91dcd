#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// What the terminal that shows messages can display beyond ASCII.
enum class Charset { Utf8, Ascii };

// Texts longer than this many bytes are cut in messages, saying how much was left out.
inline constexpr std::size_t kMaxShownBytes = 80;
// The bytes of a text's start that suffice to show it, however long it is.
inline constexpr std::size_t kHeadBytes = kMaxShownBytes + 1;
// The most that WriteDisplayText writes: every shown byte escaped, plus the cut marker.
inline constexpr std::size_t kMaxDisplayTextSize = kMaxShownBytes * 4 + 32;

// Renders untrusted bytes for a terminal message: control characters, backslashes,
// invisible or reordering format characters and bytes that are not well-formed UTF-8
// become escapes (with Charset::Ascii, every byte above 0x7F does), so no input can drive
// the terminal or disguise the message; long texts are shortened visibly. `head` is the
// text of `size` bytes, or at least its first kHeadBytes bytes. Writes at most
// kMaxDisplayTextSize bytes at `out` and returns the end of what it wrote.
char* WriteDisplayText(char* out, std::string_view head, std::size_t size, Charset charset);

std::string DisplayText(std::string_view text, Charset charset = Charset::Utf8);

}  // namespace cli
