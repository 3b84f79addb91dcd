// The library against the plainest fast alternatives: std::from_chars plus a table look-up for
// a number's letter, and a normalize-into-a-string check for a whole ID.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "checkletter/ComputeLetter.h"
#include "checkletter/Exception.h"
#include "checkletter/NationalId.h"

namespace {

// The fixed seeds give the same texts on every run, and having 4096 of them keeps a loop from
// timing one text over and over.
std::vector<std::string> MakeTexts(const char* format, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> eightDigits(10000000, 99999999);
    std::vector<std::string> texts;
    for (int i = 0; i < 4096; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, format, eightDigits(random));
        texts.emplace_back(text);
    }
    return texts;
}

const std::vector<std::string> kDecimal = MakeTexts("%u", 1);
// A dollar sign and six or seven hex digits, from $989680 to $5F5E0FF.
const std::vector<std::string> kHex = MakeTexts("$%X", 2);
// The wrong character comes last, so a parser going left to right reads all eight digits before it
// can refuse.
const std::vector<std::string> kInvalid = MakeTexts("%ua", 3);

// Valid personal IDs: nine bytes as stored in a clean column, or NIEs as typed.
std::vector<std::string> MakeIds(const char* format, char lead, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> sevenDigits(0, 9999999);
    std::vector<std::string> ids;
    for (int i = 0; i < 4096; ++i) {
        const std::uint32_t digits = sevenDigits(random);
        // A DNI's first digit copies the last of the seven: 1234567 gives 70000000 + 1234567 =
        // 71234567. For an NIE led by X the seven digits are the number itself, since X counts as
        // 0.
        const std::uint32_t number = (lead == 'x' ? 0 : 10000000 * (digits % 10)) + digits;
        const char letter = checkletter::LetterForNumber(static_cast<std::int32_t>(number));
        char id[32];
        // Setting bit 0x20 turns an ASCII capital into its small letter, 'T' (0x54) into 't'
        // (0x74).
        std::snprintf(id, sizeof id, format, number, letter | (lead == 'x' ? 0x20 : 0));
        ids.emplace_back(id);
    }
    return ids;
}

const std::vector<std::string> kCompactDnis = MakeIds("%08u%c", '0', 4);
// The prefix, blank, hyphens and small letters are all things the plain checker has to normalize
// away, whereas the compact DNIs pass through it unchanged.
const std::vector<std::string> kTypedNies = MakeIds("es x-%07u-%c", 'x', 5);

char FromCharsLetter(std::string_view text, int base) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // must be checked too: "12345678a" leaves end at the a and gives 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    const std::int32_t remainder = number % 23;
    // C++ keeps the dividend's sign in a remainder, so a negative number would index before the
    // table; it takes entry 0 instead. 12345678 takes entry 14.
    return checkletter::CheckLetterTable[remainder < 0 ? 0 : static_cast<std::size_t>(remainder)];
}

// What a script would do: normalize into a std::string, then read the number with
// from_chars. It knows only DNIs and NIEs.
bool PlainIdIsValid(std::string_view text) {
    std::string id;
    for (const char c : text) {
        if (c == ' ' || c == '.' || c == '-' || c == '/') continue;
        id += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // Runs after the capitals are made, so a small "es" matches too: "es x-1234567-" plus a letter
    // has become ESX1234567 plus that letter.
    if (id.starts_with("ES")) id.erase(0, 2);
    // From here on id[0], id[8] and the first eight characters exist.
    if (id.size() != 9) return false;
    // The position in XYZ is the digit the letter stands for: Y1234567 is read as 11234567.
    if (const auto lead = std::string_view("XYZ").find(id[0]); lead != std::string_view::npos)
        id[0] = static_cast<char>('0' + lead);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + 8, number);
    if (error != std::errc() || end != id.data() + 8) return false;
    return id[8] == checkletter::CheckLetterTable[number % 23];
}

// The whole result, as the companion uses it: verdict, kind, compact form and accepted.
const auto kCheckId = [](const std::string& text) { return checkletter::CheckId(text); };
const auto kPlainIdIsValid = [](const std::string& text) { return PlainIdIsValid(text); };

const auto kComputeLetter = [](const std::string& text) {
    return checkletter::ComputeLetter(text);
};
const auto kFromCharsDecimal = [](const std::string& text) { return FromCharsLetter(text, 10); };
const auto kFromCharsHex = [](const std::string& text) {
    return FromCharsLetter(std::string_view(text).substr(1), 16);  // after the "$"
};

template <typename Letter>
void OverTexts(benchmark::State& state, const std::vector<std::string>& texts, Letter letter) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(letter(texts[i]));
        // The mask wraps 4096 to 0 without a division in the timed loop; with a count that is not
        // a power of two it would miss some texts.
        i = (i + 1) & (texts.size() - 1);  // the size is a power of two
    }
}

// One pass over all the texts, in nanoseconds per text.
template <typename Letter>
double NanosecondsPerText(const std::vector<std::string>& texts, Letter letter) {
    // One pair of clock reads spans the whole pass, so their cost is spread over 4096 calls.
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts) benchmark::DoNotOptimize(letter(text));
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(texts.size());
}

// The library and the baseline by turns, pass after pass, so that both see the same
// machine; the fastest pass of each is compared.
template <typename Library, typename Baseline>
void Race(benchmark::State& state, const std::vector<std::string>& texts, Library library,
          Baseline baseline) {
    double fastest = 1e9, fastestBaseline = 1e9;
    for (auto _ : state) {
        const double perText = NanosecondsPerText(texts, library);
        fastest = std::min(fastest, perText);
        fastestBaseline = std::min(fastestBaseline, NanosecondsPerText(texts, baseline));
        // The framework expects seconds: 10 ns becomes 1e-8. Only the library's time is reported
        // this way; the baseline shows in the counters.
        state.SetIterationTime(perText * 1e-9);
    }
    state.counters["min_ns"] = fastest;
    state.counters["other_min_ns"] = fastestBaseline;
    state.counters["ratio"] = fastest / fastestBaseline;
}

void BM_FromChars_Decimal8(benchmark::State& state) {
    OverTexts(state, kDecimal, kFromCharsDecimal);
}
void BM_ComputeLetter_Decimal8(benchmark::State& state) {
    OverTexts(state, kDecimal, kComputeLetter);
}
void BM_FromChars_Hex(benchmark::State& state) { OverTexts(state, kHex, kFromCharsHex); }
void BM_ComputeLetter_Hex(benchmark::State& state) { OverTexts(state, kHex, kComputeLetter); }
void BM_FromChars_Invalid(benchmark::State& state) {
    OverTexts(state, kInvalid, kFromCharsDecimal);
}
// A refusal is returned as false rather than thrown, and ends in the same 0 that the from_chars
// baseline gives.
void BM_TryComputeLetter_Invalid(benchmark::State& state) {
    OverTexts(state, kInvalid, [](const std::string& t) {
        char letter = 0;
        return checkletter::TryComputeLetter(t, letter) ? letter : char{0};
    });
}
// The throwing path the window takes: an exception and its message per text.
void BM_ComputeLetter_Invalid(benchmark::State& state) {
    // Only a failed conversion is turned into 0; another type of exception would leave the
    // benchmark.
    OverTexts(state, kInvalid, [](const std::string& t) {
        try {
            return checkletter::ComputeLetter(t);
        } catch (const checkletter::EConvertError&) {
            return char{0};
        }
    });
}

void BM_ComputeLetter_vs_FromChars_Decimal8(benchmark::State& state) {
    Race(state, kDecimal, kComputeLetter, kFromCharsDecimal);
}
void BM_ComputeLetter_vs_FromChars_Hex(benchmark::State& state) {
    Race(state, kHex, kComputeLetter, kFromCharsHex);
}

// The plain checker has nothing to strip or capitalize here, yet still builds its string.
void BM_CheckId_vs_Plain_CompactDni(benchmark::State& state) {
    Race(state, kCompactDnis, kCheckId, kPlainIdIsValid);
}
void BM_CheckId_vs_Plain_TypedNie(benchmark::State& state) {
    Race(state, kTypedNies, kCheckId, kPlainIdIsValid);
}

}  // namespace

// These rows let the framework choose the iteration count; an iteration is one text.
BENCHMARK(BM_FromChars_Decimal8);
BENCHMARK(BM_ComputeLetter_Decimal8);
BENCHMARK(BM_FromChars_Hex);
BENCHMARK(BM_ComputeLetter_Hex);
BENCHMARK(BM_FromChars_Invalid);
BENCHMARK(BM_TryComputeLetter_Invalid);
BENCHMARK(BM_ComputeLetter_Invalid);
// An iteration here is a full pass on each side, so 2000 of them make 8,192,000 calls of each
// function.
BENCHMARK(BM_ComputeLetter_vs_FromChars_Decimal8)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_ComputeLetter_vs_FromChars_Hex)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_CheckId_vs_Plain_CompactDni)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_CheckId_vs_Plain_TypedNie)->UseManualTime()->Iterations(2000);
