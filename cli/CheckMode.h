#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "checkletter/NationalId.h"
#include "cli/OutputBuffer.h"
#include "cli/PlainLines.h"
#include "cli/SqueezedId.h"
#include "text/QuotedText.h"

namespace cli {

// --check: one output line per text, four fields separated by tabs, STATUS KIND ID ACCEPTED,
// or an empty line for an empty text. The verdict is data: nothing goes to standard error.
// Receives lines as LineReader hands them over.
class CheckMode {
public:
    CheckMode(OutputBuffer& out, text::Display display) : out_(out), display_(display) {}

    // The library finds any zero byte itself: no ID holds one.
    void Answer(std::string_view text, bool /*holdsZeroByte*/) {
        if (text.empty()) return out_.Append('\n');
        const checkletter::IdCheck check = checkletter::CheckId(text);
        if (check.Kind() == checkletter::IdKind::None) return AnswerMalformed(check, text);
        WriteIdLine(check);
    }
    const char* AnswerPlainLines(const char* begin, const char* end) {
        return plain::AnswerChecks(begin, end, out_, anyInvalid_);
    }
    void AddPiece(std::string_view piece) { longLine_.Append(piece); }
    void AnswerLong(std::string_view lastPiece, bool holdsZeroByte);

    bool AnyInvalid() const { return anyInvalid_; }

private:
    void AnswerMalformed(const checkletter::IdCheck& check, std::string_view text);
    // The line of an ID of a known kind: its compact form is nine digits and letters.
    void WriteIdLine(const checkletter::IdCheck& check) {
        anyInvalid_ = anyInvalid_ || check.Verdict() != checkletter::IdVerdict::Valid;
        if (check.Verdict() != prefixVerdict_ || check.Kind() != prefixKind_) SetPrefix(check);
        // Most lines share their first two fields, kept as text and copied as a fixed-size
        // block, as is the compact form: BM_CompanionCheck_vs_Cut_10M.
        constexpr std::size_t kCompactSize = 9;
        char* line = out_.Reserve(sizeof prefix_ + kCompactSize + 4);
        std::memcpy(line, prefix_, sizeof prefix_);
        line += prefixSize_;
        std::memcpy(line, check.Compact().data(), kCompactSize);
        line += kCompactSize;
        *line++ = '\t';
        const std::string_view accepted = check.Accepted();  // one or two characters
        line[0] = accepted.front();
        line[1] = accepted.back();
        line += accepted.size();
        *line++ = '\n';
        out_.Commit(line);
    }
    void SetPrefix(const checkletter::IdCheck& check);
    // `id` is shown as is: the caller escapes it when it may hold any byte.
    void WriteLine(const checkletter::IdCheck& check, std::string_view id);

    OutputBuffer& out_;
    text::Display display_;
    bool anyInvalid_ = false;
    // Room for the longest first two fields, such as "wrong-check\tNIF-K\t".
    static constexpr std::size_t kPrefixRoom = [] {
        std::size_t verdict = 0, kind = 0;
        // BadFormat and Cif are the last of their kinds.
        for (int v = 0; v <= static_cast<int>(checkletter::IdVerdict::BadFormat); ++v)
            verdict = std::max(verdict, checkletter::VerdictName(checkletter::IdVerdict(v)).size());
        for (int k = 0; k <= static_cast<int>(checkletter::IdKind::Cif); ++k)
            kind = std::max(kind, checkletter::KindName(checkletter::IdKind(k)).size());
        return verdict + kind + 2;
    }();
    // "valid\tDNI\t": the first two fields of the last ID line, for its verdict and kind.
    char prefix_[kPrefixRoom] = {};
    std::size_t prefixSize_ = 0;
    checkletter::IdVerdict prefixVerdict_ = checkletter::IdVerdict::BadFormat;
    checkletter::IdKind prefixKind_ = checkletter::IdKind::None;
    SqueezedId longLine_;
};

}  // namespace cli
