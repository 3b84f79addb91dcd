#pragma once

#include <cstddef>
#include <string_view>

#include "OutputBuffer.h"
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

    std::string_view PlaceText();

    OutputBuffer& out_;
    OutputBuffer& errors_;
    std::string_view placeName_;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
    // The place last named in a message, as text: invalid texts tend to come in runs,
    // and stepping the text is much cheaper than converting the number again.
    std::size_t namedPlace_ = 0;
    char namedPlaceDigits_[24];
    std::size_t namedPlaceLength_ = 0;
};

}  // namespace cli
