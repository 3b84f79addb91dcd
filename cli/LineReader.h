#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace cli {

// Splits a file descriptor into lines ending in "\n" (the last one may lack it). Memory
// follows the longest line, not the length of the input.
class LineReader {
public:
    struct Line {
        std::string_view text;  // without its "\n"; valid only during the call
        bool holdsZeroByte;
    };

    // `beforeBlockingRead` runs before each read, so that answers to lines already
    // read reach an interactive user before the program waits for more.
    LineReader(int fd, std::function<void()> beforeBlockingRead);

    // Calls onLine(Line) for every line, in order, until the end of the input. Throws
    // std::system_error when reading fails.
    template <typename OnLine>
    void ForEachLine(OnLine&& onLine) {
        do {
            // Locals, not members, so that the compiler can keep them in registers
            // across the call to onLine.
            const char* const data = buffer_.data();
            const char* const end = data + end_;
            const char* lineStart = data + begin_;
            const char* searchFrom = data + std::max(begin_, scanned_);
            while (const void* found = std::memchr(searchFrom, '\n', end - searchFrom)) {
                const char* const newline = static_cast<const char*>(found);
                onLine(MakeLine(lineStart, newline));
                lineStart = searchFrom = newline + 1;
            }
            begin_ = lineStart - data;
            scanned_ = end_;
        } while (Fill());
        if (begin_ != end_) onLine(MakeLine(buffer_.data() + begin_, buffer_.data() + end_));
        begin_ = end_;
    }

private:
    bool Fill();

    Line MakeLine(const char* begin, const char* end) const {
        const std::size_t length = end - begin;
        return {{begin, length}, zeroByteRead_ && std::memchr(begin, '\0', length) != nullptr};
    }

    int fd_;
    std::function<void()> beforeBlockingRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;      // start of the first unreturned byte
    std::size_t scanned_ = 0;    // bytes before this offset are known to hold no "\n"
    std::size_t end_ = 0;        // end of the bytes read so far
    bool zeroByteRead_ = false;  // lines are searched for zero bytes only once one was read
};

}  // namespace cli
