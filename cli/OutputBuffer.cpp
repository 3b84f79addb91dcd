/*
 * Writes the buffered bytes out as one block and remembers a failure.
 */
#include "cli/OutputBuffer.h"

#include <string>
#include <system_error>
#include <utility>

#include "cli/Platform.h"

namespace cli {

OutputBuffer::OutputBuffer(int fd, std::string_view name) : fd_(fd), name_(name) {}

void OutputBuffer::Flush() {
    // Emptied before the write, so a failed block is not retried and Append has room again.
    const std::size_t used = std::exchange(used_, 0);
    if (failed_) return;
    if (const std::error_code error = platform::WriteAll(fd_, buffer_.data(), used)) {
        failed_ = true;
        throw std::system_error(error, "cannot write to " + std::string(name_));
    }
}

}  // namespace cli
