#include "LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cli {
namespace {
constexpr std::size_t kInitialBufferSize = 1 << 20;
}

LineReader::LineReader(int fd, std::function<void()> beforeBlockingRead)
    : fd_(fd), beforeBlockingRead_(std::move(beforeBlockingRead)), buffer_(kInitialBufferSize) {}

std::optional<std::string_view> LineReader::Next() {
    for (;;) {
        const std::size_t from = std::max(begin_, scanned_);
        if (const void* found = std::memchr(buffer_.data() + from, '\n', end_ - from)) {
            const std::size_t newline = static_cast<const char*>(found) - buffer_.data();
            const std::string_view line(buffer_.data() + begin_, newline - begin_);
            begin_ = scanned_ = newline + 1;
            return line;
        }
        scanned_ = end_;
        if (atEnd_) {
            if (begin_ == end_) return std::nullopt;
            const std::string_view line(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return line;
        }
        atEnd_ = !Fill();
    }
}

// Reads more input after the unreturned bytes; false at the end of the input.
bool LineReader::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    beforeBlockingRead_();
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (count > 0) {
            end_ += static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) return false;
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "read");
    }
}

}  // namespace cli
