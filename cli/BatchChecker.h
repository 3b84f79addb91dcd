#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "OutputBuffer.h"
#include "checkletter/ComputeLetter.h"

namespace cli {

// Answers one text after another: one output line each, holding the letter, or empty
// for an empty or invalid text, so that output lines stay aligned with the texts. Each
// invalid text also gets a message that names its place ("line 3", "argument 2").
class BatchChecker {
public:
    BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName);

    // A text holding a zero byte is invalid as a whole, never cut short at that byte.
    void Check(std::string_view text, bool holdsZeroByte = false) {
        ++place_;
        char letter;
        if (!text.empty()) {
            if (!holdsZeroByte && checkletter::TryComputeLetter(text, letter)) {
                out_.Append(letter);
            } else {
                ReportInvalid(text);
            }
        }
        out_.Append('\n');
    }
    bool AnyInvalid() const { return anyInvalid_; }

private:
    // Kept out of line so that the per-text path stays small enough to inline.
    [[gnu::cold, gnu::noinline]] void ReportInvalid(std::string_view text);

    OutputBuffer& out_;
    OutputBuffer& errors_;
    std::string_view placeName_;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
    // Reused for every message, so that a run of invalid lines allocates nothing.
    std::string shownText_;
    std::string message_;
};

}  // namespace cli
