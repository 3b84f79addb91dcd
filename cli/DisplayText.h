#pragma once

#include <string>
#include <string_view>

namespace cli {

// Renders untrusted bytes for a terminal message: control characters, backslashes and
// bytes that are not well-formed UTF-8 become escapes, so no input can drive the
// terminal; texts longer than `maxShownBytes` are cut and say how much was left out.
std::string DisplayText(std::string_view text, std::size_t maxShownBytes = 80);

// The same rendering added to the end of `out`, for callers that reuse one buffer.
void AppendDisplayText(std::string& out, std::string_view text, std::size_t maxShownBytes = 80);

}  // namespace cli
