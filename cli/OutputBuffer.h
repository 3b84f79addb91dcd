#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace cli {

// Collects output for one file descriptor and writes it in large blocks. The first failed
// write throws std::system_error, so that the run ends there; after it, output is dropped.
// The buffer is part of the object, so that a program short of memory can still say so.
class OutputBuffer {
public:
    // `name` says which stream a failure happened on, such as "standard output".
    OutputBuffer(int fd, std::string_view name);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(char c) {
        if (used_ == buffer_.size()) Flush();
        buffer_[used_++] = c;
    }
    void Append(std::string_view text) {
        while (text.size() > buffer_.size() - used_) {
            const std::size_t room = buffer_.size() - used_;
            std::memcpy(buffer_.data() + used_, text.data(), room);
            used_ += room;
            text.remove_prefix(room);
            Flush();
        }
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // Room for `size` bytes (at most kSize) to be written in place; Commit then says where
    // the written bytes end.
    char* Reserve(std::size_t size) {
        if (buffer_.size() - used_ < size) Flush();
        return buffer_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Flush();

    // As large as the line reader's blocks: BM_CompanionLetters_vs_Wc_10M.
    static constexpr std::size_t kSize = 1 << 18;

private:
    int fd_;
    std::string_view name_;
    std::array<char, kSize> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace cli
