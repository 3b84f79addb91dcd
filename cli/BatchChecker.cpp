#include "BatchChecker.h"

#include <string>

#include "DisplayText.h"
#include "checkletter/ComputeLetter.h"
#include "checkletter/TextToInteger.h"

namespace cli {

BatchChecker::BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName)
    : out_(out), errors_(errors), placeName_(placeName) {}

void BatchChecker::Check(std::string_view text) {
    ++place_;
    if (!text.empty()) {
        // The library stops at a zero byte, as for a C string; a line is judged whole.
        const bool holdsZeroByte = text.find('\0') != std::string_view::npos;
        const auto letter = holdsZeroByte ? std::nullopt : checkletter::TryComputeLetter(text);
        if (letter) {
            out_.Append(*letter);
        } else {
            ReportInvalid(text);
        }
    }
    out_.Append('\n');
}

void BatchChecker::ReportInvalid(std::string_view text) {
    anyInvalid_ = true;
    std::string message = "letra-dni-cli: ";
    message += placeName_;
    message += ' ';
    message += std::to_string(place_);
    message += ": ";
    message += checkletter::InvalidIntegerMessage(DisplayText(text));
    message += '\n';
    errors_.Append(message);
}

}  // namespace cli
