#pragma once

#include <cstddef>
#include <string_view>

#include "cli/OutputBuffer.h"
#include "checkletter/ComputeLetter.h"

namespace cli {

// Answers one text after another: one output line each, holding the letter, or empty
// for an empty or invalid text, so that output lines stay aligned with the texts. Each
// invalid text also gets a message that names its place ("line 3", "argument 2").
class BatchChecker {
public:
    // `placeName` is a short word, such as "line".
    BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName);

    // A text holding a zero byte is invalid as a whole, never cut short at that byte.
    void Check(std::string_view text, bool holdsZeroByte = false) {
        ++place_;
        char letter;
        if (!holdsZeroByte && checkletter::TryComputeLetter(text, letter)) {
            out_.AppendLine(letter);
            return;
        }
        if (!text.empty()) ReportInvalid(text);
        out_.Append('\n');
    }
    bool AnyInvalid() const { return anyInvalid_; }

private:
    // Kept out of line so that the per-text path stays small enough to inline.
    [[gnu::cold, gnu::noinline]] void ReportInvalid(std::string_view text);

    // Steps or converts the place number; returns the length of its digits.
    std::size_t UpdatePlaceDigits();

    OutputBuffer& out_;
    OutputBuffer& errors_;
    // "letra-dni-cli: line ", padded: messages copy these arrays whole, in fixed-size
    // steps the compiler turns into a few moves, then advance by the used length.
    char prefix_[32] = {};
    std::size_t prefixLength_ = 0;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
    // The place last named in a message, as text: invalid texts tend to come in runs,
    // and stepping the text is much cheaper than converting the number again.
    std::size_t namedPlace_ = 0;
    char namedPlaceDigits_[24] = {};
    std::size_t namedPlaceLength_ = 0;
};

}  // namespace cli
