#include "cli/BatchChecker.h"

#include <charconv>
#include <cstring>

#include "cli/DisplayText.h"
#include "checkletter/TextToInteger.h"

namespace cli {
namespace {
constexpr std::string_view kProgram = "letra-dni-cli: ";
}

BatchChecker::BatchChecker(OutputBuffer& out, OutputBuffer& errors, std::string_view placeName)
    : out_(out), errors_(errors) {
    // The program name takes 15 of the 32 bytes and the closing space one, so a place name is cut
    // to 16.
    placeName = placeName.substr(0, sizeof prefix_ - kProgram.size() - 1);
    std::memcpy(prefix_, kProgram.data(), kProgram.size());
    std::memcpy(prefix_ + kProgram.size(), placeName.data(), placeName.size());
    prefixLength_ = kProgram.size() + placeName.size();
    prefix_[prefixLength_++] = ' ';
}

void BatchChecker::ReportInvalid(std::string_view text) {
    anyInvalid_ = true;
    // Composed in place in the output buffer: a run of invalid lines must cost little
    // more than a run of valid ones.
    const auto write = [](char* out, std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        return out + piece.size();
    };
    // Counts both arrays at full size, since they are copied whole, padding included.
    constexpr std::size_t kMaxMessage =
        sizeof prefix_ + sizeof namedPlaceDigits_ + 2 + checkletter::kInvalidIntegerBefore.size() +
        kMaxDisplayTextSize + checkletter::kInvalidIntegerAfter.size() + 1;
    char* out = errors_.Reserve(kMaxMessage);
    // Writes 32 bytes but advances only by the used part, 20 for "line"; the next piece overwrites
    // the padding.
    std::memcpy(out, prefix_, sizeof prefix_);
    out += prefixLength_;
    const std::size_t placeLength = UpdatePlaceDigits();
    std::memcpy(out, namedPlaceDigits_, sizeof namedPlaceDigits_);
    out += placeLength;
    out = write(out, ": ");
    out = write(out, checkletter::kInvalidIntegerBefore);
    out = WriteDisplayText(out, text);
    out = write(out, checkletter::kInvalidIntegerAfter);
    *out++ = '\n';
    errors_.Commit(out);
}

std::size_t BatchChecker::UpdatePlaceDigits() {
    char* const digits = namedPlaceDigits_;
    if (namedPlace_ != 0 && place_ == namedPlace_ + 1) {
        // Trailing nines turn to zeros and the digit before them goes up: 1299 becomes 1300.
        std::size_t i = namedPlaceLength_;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {  // 99 became 00: one more digit in front
            std::memmove(digits + 1, digits, namedPlaceLength_++);
            digits[0] = '1';
        }
    } else {
        // Cannot run out of room: a 64-bit number has at most 20 digits and the array holds 24.
        namedPlaceLength_ =
            std::to_chars(digits, digits + sizeof namedPlaceDigits_, place_).ptr - digits;
    }
    namedPlace_ = place_;
    return namedPlaceLength_;
}

}  // namespace cli
