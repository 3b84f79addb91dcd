#pragma once

#include <string>
#include <string_view>

namespace cli {

// Collects output for one file descriptor and writes it in large blocks. A failed write
// is remembered, so that the program can report it instead of exiting as if all went well.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() >= kFlushThreshold) Flush();
    }
    void Append(char c) {
        buffer_ += c;
        if (buffer_.size() >= kFlushThreshold) Flush();
    }
    void Flush();
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kFlushThreshold = 1 << 16;
    int fd_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace cli
