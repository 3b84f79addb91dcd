/*
 * Refills the buffer that ForEachLine splits, keeping the bytes not yet handed over.
 */
#include "cli/LineReader.h"

#include <utility>

namespace cli {

LineReader::LineReader(int fd, std::function<void()> beforeRead)
    : input_(fd), beforeRead_(std::move(beforeRead)), buffer_(kBlockSize) {}

bool LineReader::Fill() {
    // Moving the rest to the front makes room; with none, a count of zero would pass for the end
    // of input.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    beforeRead_();
    const std::size_t count = input_.Read(buffer_.data() + end_, buffer_.size() - end_);
    zeroByteRead_ = zeroByteRead_ || std::memchr(buffer_.data() + end_, '\0', count) != nullptr;
    end_ += count;
    return count > 0;
}

}  // namespace cli
