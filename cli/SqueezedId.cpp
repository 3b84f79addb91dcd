#include "cli/SqueezedId.h"

#include <algorithm>
#include <cstring>

#include "checkletter/NationalId.h"

namespace cli {

void SqueezedId::Append(std::string_view piece) {
    // In small parts, so that the copies come and go without growing the heap each time.
    constexpr std::size_t kPart = 4096;
    for (; piece.size() > kPart; piece.remove_prefix(kPart)) Append(piece.substr(0, kPart));
    // A leading "0" keeps the library from taking the piece's start for a country prefix.
    scratch_.assign("0").append(piece);
    const std::string bare = checkletter::NormalizeId(scratch_);
    const std::string_view rest = std::string_view(bare).substr(1);
    size_ += rest.size();
    const std::size_t kept = std::min(rest.size(), kKept - kept_);
    std::memcpy(text_ + kept_, rest.data(), kept);
    kept_ += kept;
    for (const char c : rest.substr(kept)) laterBytes_.set(static_cast<unsigned char>(c));
}

std::string_view SqueezedId::Text() {
    std::size_t size = kept_;
    for (std::size_t byte = 0; byte < laterBytes_.size(); ++byte) {
        if (laterBytes_[byte]) text_[size++] = static_cast<char>(byte);
    }
    return {text_, size};
}

std::string SqueezedId::CompactHead() const {
    return checkletter::NormalizeId(std::string_view(text_, kept_));
}

std::size_t SqueezedId::CompactSize() const { return CompactHead().size() + (size_ - kept_); }

void SqueezedId::Clear() {
    kept_ = size_ = 0;
    laterBytes_.reset();
}

}  // namespace cli
