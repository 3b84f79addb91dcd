#pragma once

#include <cstddef>

#include "text/Utf16.h"

namespace cli {

// Turns UTF-16 into UTF-8 as it arrives, in pieces cut anywhere: inside a code unit or
// between the halves of a surrogate pair. An unpaired surrogate, or an odd last byte,
// becomes U+FFFD, so that the line that holds it is reported rather than silently changed.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // The most that Decode writes for `size` bytes: three a code unit, counting the byte
    // and the high surrogate that earlier pieces may have left.
    static constexpr std::size_t MaxOutput(std::size_t size) { return size / 2 * 3 + 6; }

    // Decodes `size` bytes after what earlier pieces left unfinished; returns the end of
    // what it wrote at `out`.
    char* Decode(const char* bytes, std::size_t size, char* out);
    // At the end of the input, before Finish: an odd last byte that is `byte` is dropped
    // rather than decoded, as a byte appended to whole code units.
    void DropOddByte(char byte) {
        if (oddByte_ == static_cast<unsigned char>(byte)) oddByte_ = -1;
    }
    // At the end of the input: what is left unfinished becomes U+FFFD. Writes at most 6
    // bytes.
    char* Finish(char* out);

private:
    bool bigEndian_;
    int oddByte_ = -1;  // the first byte of a code unit cut by a piece's end
    text::Utf16ToUtf8 units_;
};

}  // namespace cli
