#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "cli/Utf8Input.h"

namespace cli {

// Splits a file descriptor into lines ending in "\n" (the last one may lack it), and drops
// one "\r" before a line's end, for CRLF input. Memory stays the same whatever the lines'
// length: a line longer than the buffer is handed over in pieces. The input is read as
// UTF-8, byte-order marks and UTF-16 included (see Utf8Input).
//
// The receiver of the lines provides:
//   AnswerPlainLines(const char* begin, const char* end)  the whole lines it can answer at
//                                                        once; returns where they end
//   Answer(std::string_view text, bool holdsZeroByte)    a whole line
//   AddPiece(std::string_view piece)                     a piece of a long line
//   AnswerLong(std::string_view lastPiece, bool holdsZeroByte)  its last piece
// The text is valid only during the call; holdsZeroByte covers the whole line.
class LineReader {
public:
    // `beforeRead` runs before each read, so that answers to lines already read reach an
    // interactive user before the program waits for more.
    LineReader(int fd, std::function<void()> beforeRead);

    // The most one read asks for, and the longest line handed over whole: larger blocks
    // no longer paid, from a file or a pipe (BM_CompanionLetters_vs_Wc_10M,
    // BM_CompanionPiped_vs_Cat_10M).
    static constexpr std::size_t kBlockSize = 1 << 18;

    // Hands every line to `receiver`, in order, until the end of the input. Throws
    // std::system_error when reading fails.
    template <typename Receiver>
    void ForEachLine(Receiver& receiver) {
        do {
            const char* const data = buffer_.data();
            const char* const end = data + end_;
            const char* lineStart = data + begin_;
            if (inLongLine_) {
                const void* found = std::memchr(lineStart, '\n', end - lineStart);
                if (!found) {
                    GiveLongLinePiece(receiver);
                    continue;
                }
                const char* const newline = static_cast<const char*>(found);
                receiver.AnswerLong(WithoutCr(lineStart, newline),
                                    LongLineHoldsZero(lineStart, newline));
                inLongLine_ = longLineHoldsZero_ = false;
                lineStart = newline + 1;
            }
            for (;;) {
                // Runs of plain lines are answered in batches (cli/PlainLines.h).
                lineStart = receiver.AnswerPlainLines(lineStart, end);
                const void* found = std::memchr(lineStart, '\n', end - lineStart);
                if (!found) break;
                const char* const newline = static_cast<const char*>(found);
                receiver.Answer(WithoutCr(lineStart, newline), HoldsZero(lineStart, newline));
                lineStart = newline + 1;
            }
            begin_ = lineStart - data;
            if (begin_ == 0 && end_ == buffer_.size()) GiveLongLinePiece(receiver);
        } while (Fill());
        const char* const lineStart = buffer_.data() + begin_;
        const char* const end = buffer_.data() + end_;
        if (inLongLine_) {
            receiver.AnswerLong(WithoutCr(lineStart, end), LongLineHoldsZero(lineStart, end));
        } else if (lineStart != end) {
            receiver.Answer(WithoutCr(lineStart, end), HoldsZero(lineStart, end));
        }
        begin_ = end_ = 0;
        inLongLine_ = longLineHoldsZero_ = false;
    }

private:
    // Reads more input after the unreturned bytes; false at the end of the input.
    bool Fill();

    // Hands over the buffer, which holds one unfinished line, but a last "\r", which may
    // belong to a CRLF.
    template <typename Receiver>
    void GiveLongLinePiece(Receiver& receiver) {
        std::size_t pieceEnd = end_;
        if (buffer_[pieceEnd - 1] == '\r') --pieceEnd;
        const std::string_view piece(buffer_.data() + begin_, pieceEnd - begin_);
        longLineHoldsZero_ = LongLineHoldsZero(piece.data(), piece.data() + piece.size());
        inLongLine_ = true;
        receiver.AddPiece(piece);
        begin_ = pieceEnd;
    }

    static std::string_view WithoutCr(const char* begin, const char* end) {
        if (end != begin && end[-1] == '\r') --end;
        return {begin, static_cast<std::size_t>(end - begin)};
    }
    // Lines are searched for zero bytes only once one was read.
    bool HoldsZero(const char* begin, const char* end) const {
        return zeroByteRead_ && std::memchr(begin, '\0', end - begin) != nullptr;
    }
    bool LongLineHoldsZero(const char* begin, const char* end) const {
        return longLineHoldsZero_ || HoldsZero(begin, end);
    }

    Utf8Input input_;
    std::function<void()> beforeRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // start of the first unreturned byte
    std::size_t end_ = 0;    // end of the bytes read so far
    bool zeroByteRead_ = false;
    bool inLongLine_ = false;  // the unreturned bytes continue pieces already handed over
    bool longLineHoldsZero_ = false;
};

}  // namespace cli
