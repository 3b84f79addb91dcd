#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/Platform.h"
#include "cli/Utf16Decoder.h"

namespace cli {

// Reads a descriptor as UTF-8 text. A UTF-8 byte-order mark at the very start is dropped;
// input that starts with a UTF-16 one, as Windows tools write text, is decoded as it
// arrives, in memory of a fixed size. Any other input passes through unchanged.
//
// With `finalCtrlZEndsInput`, a Ctrl+Z that is the input's last byte is not read: a read
// that ends in one keeps it back until the next tells whether more follows. In UTF-16 it is
// a last byte after whole code units; the code unit 0x001A is text.
class Utf8Input {
public:
    explicit Utf8Input(int fd, bool finalCtrlZEndsInput = platform::kFinalCtrlZEndsInput)
        : fd_(fd), finalCtrlZEndsInput_(finalCtrlZEndsInput) {}

    // Reads at most `room` bytes into `out`: at least 1, and for the first read at least
    // the 3 of a mark. Returns 0 only at the end of the input. Throws std::system_error when
    // reading fails.
    std::size_t Read(char* out, std::size_t room);

private:
    enum class Encoding { NotYetKnown, Utf8, Utf16 };

    std::size_t ReadBytes(char* out, std::size_t room);
    std::size_t ReadRaw(char* out, std::size_t room);
    std::size_t ReadStart(char* out, std::size_t room);
    std::size_t ReadUtf16(char* out, std::size_t room);

    int fd_;
    bool finalCtrlZEndsInput_;
    std::optional<char> heldByte_;  // read ahead, not yet handed over
    Encoding encoding_ = Encoding::NotYetKnown;
    // Only for UTF-16: the bytes read and not yet decoded, and what they gave.
    std::optional<Utf16Decoder> decoder_;
    std::vector<char> raw_;
    std::size_t rawBegin_ = 0, rawEnd_ = 0;
    bool rawEnded_ = false;
    std::vector<char> decoded_;
    std::size_t decodedBegin_ = 0, decodedEnd_ = 0;
};

}  // namespace cli
