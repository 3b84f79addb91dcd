/*
 * Writes the check answers that need more than the header's inline path: long lines, texts of no
 * known kind, and the cached start of an ID line. The pieces of a long line gather in longLine_
 * until AnswerLong adds the last one and judges the whole. Text that may hold any byte passes
 * through WriteQuoted first, since WriteLine copies its fields unchanged.
 */
#include "cli/CheckMode.h"

#include <cstring>
#include <string>

namespace cli {

void CheckMode::AnswerLong(std::string_view lastPiece, bool /*holdsZeroByte*/) {
    AddPiece(lastPiece);
    const checkletter::IdCheck check = checkletter::CheckId(longLine_.Text());
    if (check.Kind() != checkletter::IdKind::None) {
        WriteIdLine(check);
    } else {
        char shown[text::kMaxQuotedSize];
        const std::string head = longLine_.CompactHead();
        const char* end = text::WriteQuoted(shown, head, longLine_.CompactSize(), display_);
        WriteLine(check, {shown, static_cast<std::size_t>(end - shown)});
    }
    // Otherwise the next long line would continue this one.
    longLine_.Clear();
}

void CheckMode::AnswerMalformed(const checkletter::IdCheck& check, std::string_view text) {
    const std::string compact = checkletter::NormalizeId(text);
    char shown[text::kMaxQuotedSize];
    const char* end = text::WriteQuoted(shown, compact, compact.size(), display_);
    WriteLine(check, {shown, static_cast<std::size_t>(end - shown)});
}

// Keeps the verdict and kind beside their text, so that WriteIdLine can tell when the text is
// stale. For "valid" and "DNI", prefixSize_ ends at 5 + 1 + 3 + 1 = 10.
void CheckMode::SetPrefix(const checkletter::IdCheck& check) {
    prefixVerdict_ = check.Verdict();
    prefixKind_ = check.Kind();
    prefixSize_ = 0;
    for (const std::string_view field :
         {checkletter::VerdictName(check.Verdict()), checkletter::KindName(check.Kind())}) {
        std::memcpy(prefix_ + prefixSize_, field.data(), field.size());
        prefixSize_ += field.size();
        prefix_[prefixSize_++] = '\t';
    }
}

void CheckMode::WriteLine(const checkletter::IdCheck& check, std::string_view id) {
    anyInvalid_ = anyInvalid_ || check.Verdict() != checkletter::IdVerdict::Valid;
    const std::string_view fields[] = {checkletter::VerdictName(check.Verdict()),
                                       checkletter::KindName(check.Kind()), id,
                                       check.Accepted().empty() ? "-" : check.Accepted()};
    // Composed in place, one bounds check a line: BM_CompanionCheck_vs_Cut_10M.
    std::size_t size = 0;
    for (const std::string_view field : fields) size += field.size() + 1;
    char* line = out_.Reserve(size);
    for (const std::string_view field : fields) {
        std::memcpy(line, field.data(), field.size());
        line += field.size();
        *line++ = '\t';
    }
    // The loop puts a tab after the last field too; it becomes the line's end.
    line[-1] = '\n';
    out_.Commit(line);
}
}  // namespace cli
