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
            const char* const data = buffer_.data();
            std::size_t from = std::max(begin_, scanned_);
            while (const void* found = std::memchr(data + from, '\n', end_ - from)) {
                const std::size_t newline = static_cast<const char*>(found) - data;
                onLine(Take(newline));
                begin_ = from = newline + 1;
            }
            scanned_ = end_;
        } while (Fill());
        if (begin_ != end_) onLine(Take(end_));
        begin_ = end_;
    }

private:
    bool Fill();

    Line Take(std::size_t lineEnd) const {
        const char* text = buffer_.data() + begin_;
        const std::size_t length = lineEnd - begin_;
        return {{text, length}, zeroByteRead_ && std::memchr(text, '\0', length) != nullptr};
    }

    int fd_;
    std::function<void()> beforeBlockingRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // start of the first unreturned byte
    std::size_t scanned_ = 0;  // bytes before this offset are known to hold no "\n"
    std::size_t end_ = 0;      // end of the bytes read so far
    bool zeroByteRead_ = false;  // lines are searched for zero bytes only once one was read
};

}  // namespace cli
