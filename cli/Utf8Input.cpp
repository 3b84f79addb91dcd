#include "cli/Utf8Input.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/Platform.h"

namespace cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kMarks[] = {kUtf8Mark, kUtf16LittleEndianMark, kUtf16BigEndianMark};
constexpr std::size_t kRawSize = 1 << 16;
constexpr char kCtrlZ = '\x1A';

// True when `start` is the beginning of a mark but not yet the whole of it.
bool MayGrowIntoAMark(std::string_view start) {
    // EF BB gives true; the whole EF BB BF gives false, and so does a plain letter.
    return std::any_of(std::begin(kMarks), std::end(kMarks), [&](std::string_view mark) {
        return start.size() < mark.size() && mark.starts_with(start);
    });
}

}  // namespace

std::size_t Utf8Input::Read(char* out, std::size_t room) {
    switch (encoding_) {
        case Encoding::Utf8:
            return ReadBytes(out, room);
        case Encoding::Utf16:
            return ReadUtf16(out, room);
        case Encoding::NotYetKnown:
            break;
    }
    return ReadStart(out, room);
}

std::size_t Utf8Input::ReadRaw(char* out, std::size_t room) {
    const auto [count, error] = platform::ReadSome(fd_, out, room);
    if (error) throw std::system_error(error, "cannot read standard input");
    return count;
}

// The input's bytes, but a final Ctrl+Z when it ends the input.
std::size_t Utf8Input::ReadBytes(char* out, std::size_t room) {
    if (!finalCtrlZEndsInput_) return ReadRaw(out, room);
    std::size_t count = 0;
    if (heldByte_) {
        const char held = *std::exchange(heldByte_, std::nullopt);
        out[count++] = held;
        if (held != kCtrlZ) return count;
        // With no room after the Ctrl+Z, one byte read ahead tells whether it was the last.
        if (room == 1) {
            char next;
            if (ReadRaw(&next, 1) == 0) return 0;
            heldByte_ = next;
            return count;
        }
    }
    const std::size_t got = ReadRaw(out + count, room - count);
    if (got == 0) return 0;  // a Ctrl+Z kept back was the last byte
    count += got;
    if (out[count - 1] == kCtrlZ) {
        heldByte_ = kCtrlZ;
        if (--count == 0) return ReadBytes(out, room);
    }
    return count;
}

// Reads on while the bytes so far may still grow into a mark: a pipe may bring it in
// pieces. Plain text never waits here, as its first byte begins no mark.
std::size_t Utf8Input::ReadStart(char* out, std::size_t room) {
    std::size_t count = 0;
    bool ended = false;
    do {
        const std::size_t got = ReadRaw(out + count, room - count);
        ended = got == 0;
        count += got;
    } while (!ended && count < room && MayGrowIntoAMark({out, count}));
    const std::string_view start(out, count);
    const bool bigEndian = start.starts_with(kUtf16BigEndianMark);
    if (bigEndian || start.starts_with(kUtf16LittleEndianMark)) {
        encoding_ = Encoding::Utf16;
        decoder_.emplace(bigEndian);
        raw_.assign(start.begin() + 2, start.end());
        raw_.resize(std::max(raw_.size(), kRawSize));
        rawEnd_ = count - 2;
        rawEnded_ = ended;
        decoded_.resize(Utf16Decoder::MaxOutput(raw_.size()));
        return ReadUtf16(out, room);
    }
    encoding_ = Encoding::Utf8;
    if (start.starts_with(kUtf8Mark)) {
        count -= kUtf8Mark.size();
        std::memmove(out, out + kUtf8Mark.size(), count);
    }
    // As ReadBytes keeps back a Ctrl+Z that ends a read.
    if (finalCtrlZEndsInput_ && count > 0 && out[count - 1] == kCtrlZ) {
        --count;
        if (!ended) heldByte_ = kCtrlZ;
    }
    return count > 0 || ended ? count : ReadBytes(out, room);
}

std::size_t Utf8Input::ReadUtf16(char* out, std::size_t room) {
    while (decodedBegin_ == decodedEnd_) {
        decodedBegin_ = decodedEnd_ = 0;
        if (rawBegin_ != rawEnd_) {
            decodedEnd_ = static_cast<std::size_t>(
                decoder_->Decode(raw_.data() + rawBegin_, rawEnd_ - rawBegin_, decoded_.data()) -
                decoded_.data());
            rawBegin_ = rawEnd_;
        } else if (rawEnded_) {
            // The Ctrl+Z that ends a text file is a byte after whole code units; a code unit
            // 0x001A is a character of the text.
            if (finalCtrlZEndsInput_) decoder_->DropOddByte(kCtrlZ);
            decodedEnd_ =
                static_cast<std::size_t>(decoder_->Finish(decoded_.data()) - decoded_.data());
            if (decodedEnd_ == 0) return 0;
        } else {
            rawBegin_ = 0;
            rawEnd_ = ReadRaw(raw_.data(), raw_.size());
            rawEnded_ = rawEnd_ == 0;
        }
    }
    const std::size_t count = std::min(room, decodedEnd_ - decodedBegin_);
    std::memcpy(out, decoded_.data() + decodedBegin_, count);
    decodedBegin_ += count;
    return count;
}

}  // namespace cli
