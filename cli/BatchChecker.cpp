#include "BatchChecker.h"

#include <charconv>

#include "DisplayText.h"
#include "checkletter/TextToInteger.h"

namespace cli {

BatchChecker::BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName)
    : out_(out), errors_(errors), placeName_(placeName) {}

void BatchChecker::ReportInvalid(std::string_view text) {
    anyInvalid_ = true;
    shownText_.clear();
    AppendDisplayText(shownText_, text);

    char place[24];
    const auto placeEnd = std::to_chars(place, place + sizeof place, place_).ptr;
    message_.assign("letra-dni-cli: ");
    message_ += placeName_;
    message_ += ' ';
    message_.append(place, placeEnd);
    message_ += ": ";
    checkletter::AppendInvalidIntegerMessage(message_, shownText_);
    message_ += '\n';
    errors_.Append(message_);
}

}  // namespace cli
