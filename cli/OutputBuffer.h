#pragma once

#include <cstring>
#include <string_view>
#include <vector>

namespace cli {

// Collects output for one file descriptor and writes it in large blocks. A failed write
// is remembered, so that the program can report it instead of exiting as if all went well.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(char c) {
        if (used_ == buffer_.size()) Flush();
        buffer_[used_++] = c;
    }
    // One byte and a newline; the common output line, kept to a single bounds check.
    void AppendLine(char c) {
        if (buffer_.size() - used_ < 2) Flush();
        buffer_[used_] = c;
        buffer_[used_ + 1] = '\n';
        used_ += 2;
    }
    void Append(std::string_view text) {
        if (text.size() > buffer_.size() - used_) {
            Flush();
            if (text.size() > buffer_.size()) return Write(text);
        }
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // Room for `size` bytes (at most the buffer's size) to be written in place; Commit
    // then says where the written bytes end.
    char* Reserve(std::size_t size) {
        if (buffer_.size() - used_ < size) Flush();
        return buffer_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Flush();
    bool Failed() const { return failed_; }

private:
    void Write(std::string_view bytes);

    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace cli
