#include "OutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace cli {

OutputBuffer::OutputBuffer(int fd) : fd_(fd) { buffer_.reserve(kFlushThreshold * 2); }

OutputBuffer::~OutputBuffer() { Flush(); }

void OutputBuffer::Flush() {
    std::string_view pending = buffer_;
    while (!pending.empty() && !failed_) {
        const ssize_t written = ::write(fd_, pending.data(), pending.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
        } else {
            pending.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    buffer_.clear();
}

}  // namespace cli
