#include "cli/OutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace cli {

OutputBuffer::OutputBuffer(int fd) : fd_(fd), buffer_(1 << 16) {}

OutputBuffer::~OutputBuffer() { Flush(); }

void OutputBuffer::Flush() {
    Write(std::string_view(buffer_.data(), used_));
    used_ = 0;
}

void OutputBuffer::Write(std::string_view bytes) {
    while (!bytes.empty() && !failed_) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
        } else {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
}

}  // namespace cli
