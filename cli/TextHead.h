#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/QuotedText.h"

namespace cli {

// What a message shows of a text that arrives in pieces: its first bytes and its length.
class TextHead {
public:
    void Append(std::string_view piece) {
        const std::size_t kept = std::min(size_, sizeof bytes_);
        const std::size_t copied = std::min(piece.size(), sizeof bytes_ - kept);
        std::memcpy(bytes_ + kept, piece.data(), copied);
        size_ += piece.size();
    }
    std::string_view Head() const { return {bytes_, std::min(size_, sizeof bytes_)}; }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

private:
    char bytes_[text::kHeadBytes];
    std::size_t size_ = 0;
};

}  // namespace cli
