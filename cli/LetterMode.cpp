/*
 * Answers lines that arrive in pieces and reports invalid texts, gathering each long line in
 * AddPiece until AnswerLong judges it and clears both accumulators for the next.
 */
#include "cli/LetterMode.h"

#include "checkletter/TextToInteger.h"

namespace cli {

void LetterMode::AddPiece(std::string_view piece) {
    longLine_.Append(piece);
    longLineHead_.Append(piece);
}

void LetterMode::AnswerLong(std::string_view lastPiece, bool holdsZeroByte) {
    AddPiece(lastPiece);
    ++place_;
    char letter;
    // The letter is read only on success; otherwise just the newline is written.
    if (!holdsZeroByte && checkletter::TryComputeLetter(longLine_.Text(), letter)) {
        out_.Append(letter);
    } else {
        ReportInvalid(longLineHead_.Head(), longLineHead_.Size());
    }
    out_.Append('\n');
    longLine_.Clear();
    longLineHead_.Clear();
}

void LetterMode::ReportInvalid(std::string_view head, std::size_t size) {
    anyInvalid_ = true;
    messages_.Report(placeName_, " ", place_, ": ", checkletter::kInvalidIntegerBefore,
                     Quoted{head, size}, checkletter::kInvalidIntegerAfter);
}

}  // namespace cli
