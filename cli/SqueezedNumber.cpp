/*
 * Runs a small state machine over a line that arrives in pieces. The phase and its counters
 * outlast each Append call, so a piece may end anywhere, even inside the prefix. Phases only move
 * forward until Clear, which must run before the next line starts. A limit on what each phase
 * keeps holds the text within its fixed array.
 */
#include "cli/SqueezedNumber.h"

#include <algorithm>

namespace cli {

void SqueezedNumber::Append(std::string_view piece) {
    while (!piece.empty()) {
        const char c = piece.front();
        switch (phase_) {
            case Phase::Spaces: {
                const std::size_t spaces = std::min(piece.find_first_not_of(' '), piece.size());
                // Only the first space finds the text empty, so spaces in later pieces add
                // nothing.
                if (spaces > 0 && size_ == 0) Keep(' ');
                piece.remove_prefix(spaces);
                if (!piece.empty()) phase_ = Phase::Prefix;
                continue;
            }
            case Phase::Prefix:
                if (std::string_view("-+$xX").find(c) != std::string_view::npos) {
                    Keep(c);
                    phase_ = Phase::Zeros;
                } else if (c == '0') {
                    Keep(c);
                    zerosKept_ = 1;
                    phase_ = Phase::AfterFirstZero;
                } else {
                    phase_ = Phase::Rest;
                    // The byte is not consumed here: Rest looks at it again and keeps it.
                    continue;
                }
                break;
            case Phase::AfterFirstZero:
                phase_ = Phase::Zeros;
                if (c != 'x' && c != 'X') continue;
                Keep(c);  // "0x" is the prefix, and zeros may follow it
                zerosKept_ = 0;
                break;
            case Phase::Zeros: {
                const std::size_t zeros = std::min(piece.find_first_not_of('0'), piece.size());
                // The first zero was counted in Prefix, so "0007" keeps one more here and becomes
                // "007".
                const std::size_t more = std::min(zeros, 2 - zerosKept_);
                for (std::size_t i = 0; i < more; ++i) Keep('0');
                zerosKept_ += more;
                piece.remove_prefix(zeros);
                if (!piece.empty()) phase_ = Phase::Rest;
                continue;
            }
            case Phase::Rest: {
                const std::size_t kept = std::min(piece.size(), kMaxRest - restKept_);
                for (std::size_t i = 0; i < kept; ++i) Keep(piece[i]);
                restKept_ += kept;
                // Once the limit is reached, later pieces keep nothing.
                return;
            }
        }
        piece.remove_prefix(1);
    }
}

void SqueezedNumber::Clear() {
    phase_ = Phase::Spaces;
    zerosKept_ = restKept_ = size_ = 0;
}

}  // namespace cli
