#include "BatchChecker.h"

#include <charconv>
#include <cstring>

#include "DisplayText.h"
#include "checkletter/TextToInteger.h"

namespace cli {
namespace {
constexpr std::size_t kMaxPlaceName = 16;
}

BatchChecker::BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName)
    : out_(out), errors_(errors), placeName_(placeName.substr(0, kMaxPlaceName)) {}

void BatchChecker::ReportInvalid(std::string_view text) {
    anyInvalid_ = true;
    // Composed in place in the output buffer: a run of invalid lines must cost little
    // more than a run of valid ones.
    const auto write = [](char* out, std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        return out + piece.size();
    };
    char* out = errors_.Reserve(kMaxDisplayTextSize + kMaxPlaceName + 128);
    out = write(out, "letra-dni-cli: ");
    out = write(out, placeName_);
    *out++ = ' ';
    out = write(out, PlaceText());
    out = write(out, ": ");
    out = write(out, checkletter::kInvalidIntegerBefore);
    out = WriteDisplayText(out, text);
    out = write(out, checkletter::kInvalidIntegerAfter);
    *out++ = '\n';
    errors_.Commit(out);
}

std::string_view BatchChecker::PlaceText() {
    char* const digits = namedPlaceDigits_;
    if (namedPlace_ != 0 && place_ == namedPlace_ + 1) {
        std::size_t i = namedPlaceLength_;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {  // 99 became 00: one more digit in front
            std::memmove(digits + 1, digits, namedPlaceLength_++);
            digits[0] = '1';
        }
    } else {
        namedPlaceLength_ =
            std::to_chars(digits, digits + sizeof namedPlaceDigits_, place_).ptr - digits;
    }
    namedPlace_ = place_;
    return {digits, namedPlaceLength_};
}

}  // namespace cli
