#pragma once

#include <string>
#include <string_view>

// A second, deliberately different reading of the whole-ID rules: regular expressions for the
// shapes, whole-string arithmetic for the numbers, and completion as a search for the first
// character that makes the ID valid. The library is checked against it on generated and
// fuzzed texts.
namespace model {

struct IdAnswer {
    std::string verdict;   // "valid", "wrong-check", "bad-length" or "bad-format"
    std::string kind;      // "DNI", "NIE", "NIF-K", "NIF-L", "NIF-M", "CIF" or "-"
    std::string compact;   // the whole compact form, whatever its length
    std::string accepted;  // the accepted check characters, the digit first
};

std::string ReferenceNormalizeId(std::string_view text);
IdAnswer ReferenceCheckId(std::string_view text);
std::string ReferenceCompleteId(std::string_view text);

}  // namespace model
