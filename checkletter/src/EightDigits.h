#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace checkletter {

// Reads eight ASCII digits in one step, as a number typed in full takes eight. Returns false
// when any of the eight bytes at `text` is not a digit, and on machines that are not
// little-endian, where callers read digits one by one.
inline bool TakeEightDigits(const char* text, std::uint32_t& value) noexcept {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        std::uint64_t chunk;
        std::memcpy(&chunk, text, 8);
        // A byte below '0' borrows into its top bit when '0' is subtracted; one above '9'
        // carries into it when 0x46 (0x80 - ':') is added.
        if ((((chunk - 0x3030303030303030) | (chunk + 0x4646464646464646)) & 0x8080808080808080) !=
            0)
            return false;
        // Pairs of digits, then quads, then all eight.
        chunk = ((chunk & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
        chunk = ((chunk & 0x00FF00FF00FF00FF) * 6553601) >> 16;
        value = static_cast<std::uint32_t>(((chunk & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
        return true;
    }
}

}  // namespace checkletter
