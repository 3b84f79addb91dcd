#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A second, deliberately different reading of the number grammar and the letter rule:
// a regular expression for the shape and whole-string arithmetic for the range. The
// library is checked against it on generated and fuzzed texts.
namespace model {

std::optional<std::int32_t> ReferenceTextToInteger(std::string_view text);
char ReferenceLetter(std::int32_t number);

}  // namespace model
