/*
 * Checks that a text handed to SqueezedId in pieces gets the same answers as the whole text.
 * Squeeze cuts the text at random places, and ExpectSameAnswers puts both the squeezed and the
 * whole text through the same checkletter calls, then compares the compact size and head with
 * NormalizeId's result. One test uses chosen texts and the other random ones, both from fixed
 * seeds.
 */
#include "cli/SqueezedId.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "checkletter/NationalId.h"

namespace cli {
namespace {

struct Answers {
    checkletter::IdVerdict verdict;
    checkletter::IdKind kind;
    std::string compact;
    std::string accepted;
    std::string completed;
    bool operator==(const Answers&) const = default;
};

Answers Judge(std::string_view text) {
    const checkletter::IdCheck check = checkletter::CheckId(text);
    // The answers hold strings of their own, so they outlive `check`.
    return {check.Verdict(), check.Kind(), std::string(check.Compact()),
            std::string(check.Accepted()), checkletter::CompleteId(text)};
}

// Feeds `text` in pieces of sizes 1 to `largest`, at random.
SqueezedId Squeeze(const std::string& text, std::mt19937& random, std::size_t largest) {
    SqueezedId squeezed;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = random() % largest + 1;
        // The last piece may ask for more than is left: substr stops at the end of the text, and
        // `at` then passes it and ends the loop.
        squeezed.Append(std::string_view(text).substr(at, size));
        at += size;
    }
    return squeezed;
}

void ExpectSameAnswers(const std::string& text, SqueezedId& squeezed) {
    EXPECT_EQ(Judge(squeezed.Text()), Judge(text)) << '"' << text << '"';
    const std::string compact = checkletter::NormalizeId(text);
    EXPECT_EQ(squeezed.CompactSize(), compact.size()) << '"' << text << '"';
    EXPECT_EQ(squeezed.CompactHead(), compact.substr(0, squeezed.CompactHead().size()));
    // An empty head would pass the line above, so the head must also reach 81 bytes, or the whole
    // compact text where that is shorter.
    EXPECT_GE(squeezed.CompactHead().size(), std::min<std::size_t>(compact.size(), 81));
}

TEST(SqueezedId, AnswersTrickyTextsAsTheWholeText) {
    std::mt19937 random(3);
    const std::vector<std::string> texts = {
        std::string(500, ' ') + "12345678z",
        "es" + std::string(300, '.') + "b-58378431",
        "E" + std::string(300, '-') + "S" + "x1234567l",  // a country prefix split by separators
        "ESES" + std::string(200, '1'),
        std::string(200, '1') + "\t",  // a bad byte far from the start
        "\t" + std::string(200, '1'),
        std::string(200, 'A'),
        "ES" + std::string(120, 'e'),
        std::string(300, '/') + "1",
        "x1234567" + std::string(300, ' '),
    };
    for (const std::string& text : texts) {
        SqueezedId squeezed = Squeeze(text, random, 50);
        ExpectSameAnswers(text, squeezed);
    }
}

TEST(SqueezedId, AnswersRandomTextsAsTheWholeText) {
    std::mt19937 random(5);
    const std::string alphabet = " .-/ESes0123456789xXbBkK\tZzIj\xC3\x91";
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int runs = static_cast<int>(random() % 8);
        for (int run = 0; run < runs; ++run) {
            // Runs of one byte value, half of them up to 3 long and half up to 60, mix short
            // id-like texts with very long ones.
            text.append(random() % (random() % 2 ? 3 : 60) + 1,
                        alphabet[random() % alphabet.size()]);
        }
        SqueezedId squeezed = Squeeze(text, random, 40);
        ExpectSameAnswers(text, squeezed);
        // One failing text is enough, and going on could print thousands more.
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace cli
