#pragma once

#include <cstddef>
#include <string_view>

#include "checkletter/NationalId.h"
#include "cli/DisplayText.h"
#include "cli/OutputBuffer.h"
#include "cli/SqueezedId.h"

namespace cli {

// --check: one output line per text, four fields separated by tabs, STATUS KIND ID ACCEPTED,
// or an empty line for an empty text. The verdict is data: nothing goes to standard error.
// Receives lines as LineReader hands them over.
class CheckMode {
public:
    CheckMode(OutputBuffer& out, Charset charset) : out_(out), charset_(charset) {}

    // The library finds any zero byte itself: no ID holds one.
    void Answer(std::string_view text, bool /*holdsZeroByte*/) {
        if (text.empty()) return out_.Append('\n');
        const checkletter::IdCheck check = checkletter::CheckId(text);
        if (check.kind == checkletter::IdKind::None) return AnswerMalformed(check, text);
        WriteLine(check, check.Compact());
    }
    void AddPiece(std::string_view piece) { longLine_.Append(piece); }
    void AnswerLong(std::string_view lastPiece, bool holdsZeroByte);

    bool AnyInvalid() const { return anyInvalid_; }

private:
    void AnswerMalformed(const checkletter::IdCheck& check, std::string_view text);
    // `id` is shown as is: the caller escapes it when it may hold any byte.
    void WriteLine(const checkletter::IdCheck& check, std::string_view id);

    OutputBuffer& out_;
    Charset charset_;
    bool anyInvalid_ = false;
    SqueezedId longLine_;
};

}  // namespace cli
