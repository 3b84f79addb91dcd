#pragma once

#include <cstddef>
#include <string_view>

#include "checkletter/ComputeLetter.h"
#include "checkletter/TextToInteger.h"
#include "cli/Messages.h"
#include "cli/OutputBuffer.h"
#include "cli/PlainLines.h"
#include "cli/TextHead.h"

namespace cli {

// The default mode: one output line per text, holding the letter of the number, or empty
// for an empty or invalid text, so that output lines stay aligned with the texts. Each
// invalid text also gets a message that names its place ("line 3", "argument 2").
// Receives lines as LineReader hands them over.
class LetterMode {
public:
    // `placeName` is a short word, such as "line".
    LetterMode(OutputBuffer& out, Messages& messages, std::string_view placeName)
        : out_(out), messages_(messages), placeName_(placeName) {}

    // A text holding a zero byte is invalid as a whole, never cut short at that byte.
    void Answer(std::string_view text, bool holdsZeroByte) {
        ++place_;
        char letter;
        if (!holdsZeroByte && checkletter::TryComputeLetter(text, letter)) {
            out_.Append(letter);
            out_.Append('\n');
            return;
        }
        if (!text.empty()) ReportInvalid(text, text.size());
        out_.Append('\n');
    }
    const char* AnswerPlainLines(const char* begin, const char* end) {
        return plain::AnswerLetters(begin, end, out_, place_);
    }
    void AddPiece(std::string_view piece);
    void AnswerLong(std::string_view lastPiece, bool holdsZeroByte);

    bool AnyInvalid() const { return anyInvalid_; }

private:
    void ReportInvalid(std::string_view head, std::size_t size);

    OutputBuffer& out_;
    Messages& messages_;
    std::string_view placeName_;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
    checkletter::IntegerTextInPieces longLine_;
    TextHead longLineHead_;
};

}  // namespace cli
