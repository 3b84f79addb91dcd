#include "cli/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cli {
namespace {
constexpr std::size_t kInitialBufferSize = 1 << 16;
}

LineReader::LineReader(int fd, std::function<void()> beforeBlockingRead)
    : fd_(fd), beforeBlockingRead_(std::move(beforeBlockingRead)), buffer_(kInitialBufferSize) {}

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
            zeroByteRead_ =
                zeroByteRead_ || std::memchr(buffer_.data() + end_, '\0', count) != nullptr;
            end_ += static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) return false;
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "read");
    }
}

}  // namespace cli
