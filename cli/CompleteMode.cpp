/*
 * Completes IDs, sending results to the output and failures to Messages; a long line is gathered
 * twice, squeezed for the library and as a head for the message, and both are cleared after its
 * answer.
 */
#include "cli/CompleteMode.h"

#include <string>

#include "checkletter/NationalId.h"

namespace cli {

void CompleteMode::Answer(std::string_view text, bool /*holdsZeroByte*/) {
    if (text.empty()) {
        // Empty texts count too, so that later messages name the right place.
        ++place_;
        return out_.Append('\n');
    }
    Complete(text, {text, text.size()});
}

void CompleteMode::AddPiece(std::string_view piece) {
    longLine_.Append(piece);
    longLineHead_.Append(piece);
}

void CompleteMode::AnswerLong(std::string_view lastPiece, bool /*holdsZeroByte*/) {
    AddPiece(lastPiece);
    Complete(longLine_.Text(), {longLineHead_.Head(), longLineHead_.Size()});
    longLine_.Clear();
    longLineHead_.Clear();
}

void CompleteMode::Complete(std::string_view judged, const Quoted& shown) {
    ++place_;
    const std::string id = checkletter::CompleteId(judged);
    if (id.empty()) {
        anyInvalid_ = true;
        messages_.Report(placeName_, " ", place_, ": '", shown, "' cannot be completed");
    }
    out_.Append(id);
    out_.Append('\n');
}

}  // namespace cli
