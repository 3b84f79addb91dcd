#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// Texts longer than this many bytes are cut in messages, saying how much was left out.
inline constexpr std::size_t kMaxShownBytes = 80;
// The most that WriteDisplayText writes: every shown byte escaped, plus the cut marker.
inline constexpr std::size_t kMaxDisplayTextSize = kMaxShownBytes * 4 + 32;

// Renders untrusted bytes for a terminal message: control characters, backslashes and
// bytes that are not well-formed UTF-8 become escapes, so no input can drive the
// terminal; long texts are shortened visibly. Writes at most kMaxDisplayTextSize bytes
// at `out` and returns the end of what it wrote.
char* WriteDisplayText(char* out, std::string_view text);

std::string DisplayText(std::string_view text);

}  // namespace cli
