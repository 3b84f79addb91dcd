#pragma once

#include <cstddef>
#include <string_view>

#include "cli/Messages.h"
#include "cli/OutputBuffer.h"
#include "cli/PlainLines.h"
#include "cli/SqueezedId.h"
#include "cli/TextHead.h"

namespace cli {

// --complete: one output line per text, the whole compact ID, or an empty line for an
// empty text or one that cannot be completed; the latter also gets a message that names
// its place. Receives lines as LineReader hands them over.
class CompleteMode {
public:
    // `placeName` is a short word, such as "line".
    CompleteMode(OutputBuffer& out, Messages& messages, std::string_view placeName)
        : out_(out), messages_(messages), placeName_(placeName) {}

    // The library finds any zero byte itself: no ID holds one.
    void Answer(std::string_view text, bool holdsZeroByte);
    const char* AnswerPlainLines(const char* begin, const char* end) {
        return plain::AnswerCompletions(begin, end, out_, place_);
    }
    void AddPiece(std::string_view piece);
    void AnswerLong(std::string_view lastPiece, bool holdsZeroByte);

    bool AnyInvalid() const { return anyInvalid_; }

private:
    // `judged` is what the library reads; `shown` what the message shows of the text.
    void Complete(std::string_view judged, const Quoted& shown);

    OutputBuffer& out_;
    Messages& messages_;
    std::string_view placeName_;
    std::size_t place_ = 0;
    bool anyInvalid_ = false;
    SqueezedId longLine_;
    TextHead longLineHead_;
};

}  // namespace cli
