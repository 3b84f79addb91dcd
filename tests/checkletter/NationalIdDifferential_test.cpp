/*
 * Puts the ID functions and a reference model to the same 30000 generated texts and demands the
 * same verdict, kind, accepted characters, compact form and completion. The generator works in
 * three stages: Body makes the leading characters, Next gives them a right, random, missing or
 * damaged ending, and Typed disguises the result. The seed is constant, and the counts kept during
 * the run show at the end whether the generator still reaches every outcome.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "ReferenceIdModel.h"
#include "checkletter/NationalId.h"

namespace checkletter {
namespace {

// Builds IDs of every kind, right and wrong, then types them as people do: with separators,
// lower case, a country prefix, a stray byte, a character too many or too few.
class IdTextGenerator {
public:
    explicit IdTextGenerator(std::uint32_t seed) : random_(seed) {}

    std::string Next() {
        std::string id = Body();
        switch (Pick(0, 3)) {
            case 0:  // the right check character, when the body has one
                // The model completes the body, not the library, so that a mistake in CompleteId
                // does not shape the input. An empty answer means there is nothing to complete,
                // and the body stays as it is.
                if (const std::string whole = model::ReferenceCompleteId(id); !whole.empty())
                    id = whole;
                break;
            case 1:
                id += OneOf("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
                break;
            case 2:
                break;  // no check character: something to complete
            default:
                // One character out and two in: a body of eight ends up with nine, the length of
                // an ID, but often with its characters shifted. An empty body just gets the two.
                if (!id.empty()) id.erase(static_cast<std::size_t>(Pick(0, int(id.size()) - 1)), 1);
                id += OneOf("0123456789ABCDEFGHIJ") + OneOf("0123456789ABCDEFGHIJ");
        }
        return Typed(id);
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string OneOf(std::string_view choices) {
        return std::string(1, choices[static_cast<std::size_t>(Pick(0, int(choices.size()) - 1))]);
    }
    std::string Digits(int count) {
        // One run in five starts with 00, which decides for some entity letters whether a digit is
        // accepted as the check character. The substr below trims the 00 when `count` is 0 or 1.
        std::string digits = Pick(0, 4) == 0 ? "00" : "";
        while (int(digits.size()) < count) digits += OneOf("0123456789");
        return digits.substr(0, static_cast<std::size_t>(count));
    }

    std::string Body() {
        switch (Pick(0, 5)) {
            case 0:
                return Digits(8);
            case 1:
                return OneOf("XYZ") + Digits(7);
            case 2:
                return OneOf("KLM") + Digits(7);
            case 3:
                return OneOf("ABCDEFGHJNPQRSUVW") + Digits(7);
            case 4:
                return OneOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + Digits(7);
            default:
                // From nothing to twelve digits, so that empty, short and overlong texts occur
                // too.
                return Digits(Pick(0, 12));
        }
    }

    std::string Typed(std::string id) {
        for (char& c : id) {
            if (c >= 'A' && c <= 'Z' && Pick(0, 2) == 0) c = static_cast<char>(c - 'A' + 'a');
        }
        // Up to three separators, each at any position, both ends included.
        for (int separators = Pick(0, 3); separators > 0; --separators)
            id.insert(static_cast<std::size_t>(Pick(0, int(id.size()))), OneOf(" .-/"));
        if (Pick(0, 9) == 0)
            id.insert(static_cast<std::size_t>(Pick(0, int(id.size()))), 1,
                      static_cast<char>(Pick(0, 255)));
        static const char* const prefixes[] = {"ES", "es", "Es", "E.S-", "ES ", "ESES", "E"};
        // Added last, so that it stands in front of any separator or stray byte. Some entries are
        // near misses: ESES leaves one ES behind, and a lone E is no prefix.
        if (Pick(0, 3) == 0) id.insert(0, prefixes[Pick(0, std::size(prefixes) - 1)]);
        return id;
    }

    std::mt19937 random_;
};

TEST(IdsAgreeWithReferenceModel, OnGeneratedTexts) {
    IdTextGenerator generator(20261215);
    std::map<std::string, int> verdicts, kinds;
    int completed = 0;
    constexpr int kTexts = 30000;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = generator.Next();
        const model::IdAnswer expected = model::ReferenceCheckId(text);
        const IdCheck check = CheckId(text);
        // Escapes unprintable bytes, so that a failing text can be read from the message.
        const std::string shown = testing::PrintToString(text);
        ASSERT_EQ(VerdictName(check.Verdict()), expected.verdict) << shown;
        ASSERT_EQ(KindName(check.Kind()), expected.kind) << shown;
        ASSERT_EQ(check.Accepted(), expected.accepted) << shown;
        // Compact() holds the form only when it has nine bytes, while NormalizeId returns it at
        // any length: ES12345678 gives an empty text here and 12345678 below.
        ASSERT_EQ(check.Compact(), expected.compact.size() == 9 ? expected.compact : "") << shown;
        ASSERT_EQ(NormalizeId(text), expected.compact) << shown;
        const std::string whole = CompleteId(text);
        ASSERT_EQ(whole, model::ReferenceCompleteId(text)) << shown;
        ++verdicts[expected.verdict];
        ++kinds[expected.kind];
        completed += !whole.empty();
    }
    // The generator is only useful if it reaches every verdict and kind often.
    for (const char* verdict : {"valid", "wrong-check", "bad-length", "bad-format"})
        EXPECT_GT(verdicts[verdict], kTexts / 20) << verdict;
    for (const char* kind : {"DNI", "NIE", "NIF-K", "NIF-L", "NIF-M", "CIF"})
        EXPECT_GT(kinds[kind], kTexts / 100) << kind;
    // More than 1500 completions, the same as for each verdict above; a kind needs more than 300.
    EXPECT_GT(completed, kTexts / 20);
}

}  // namespace
}  // namespace checkletter
