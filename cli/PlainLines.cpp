// Each trick here is named with the benchmark in bench/CompanionBench.cpp that justifies it;
// the figures are in the commit that brought it.
#include "cli/PlainLines.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "checkletter/ComputeLetter.h"
#include "checkletter/NationalId.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PLAIN_LINES_X86 1
#endif

namespace cli::plain {
namespace {

// A plain line's bytes: eight digits, for --check the DNI's letter, then the line's break.
template <std::size_t kContentSize, bool kCarriageReturn>
struct Shape {
    static constexpr std::size_t kContent = kContentSize;
    static constexpr bool kCrLf = kCarriageReturn;
    static constexpr std::size_t kStride = kContentSize + (kCarriageReturn ? 2 : 1);
};

// The eight digits as one number, the first in the lowest byte whatever the machine's order.
std::uint64_t LoadEightBytes(const char* p) {
    std::uint64_t bytes = 0;
    for (int i = 7; i >= 0; --i) bytes = bytes << 8 | static_cast<unsigned char>(p[i]);
    return bytes;
}

// A byte below '0' borrows into its top bit when '0' is subtracted; one above '9' carries
// into it when 0x46 (0x80 - ':') is added.
bool AllDigits(std::uint64_t bytes) {
    return (((bytes - 0x3030303030303030) | (bytes + 0x4646464646464646)) & 0x8080808080808080) ==
           0;
}

// Pairs of digits, then quads, then all eight, each step one multiplication.
std::uint32_t ValueOfDigits(std::uint64_t bytes) {
    bytes = ((bytes & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    bytes = ((bytes & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return static_cast<std::uint32_t>(((bytes & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

// One line at a time: the portable set, and the others' last lines.
template <class S>
bool PlainLine(const char* p, const char* end, char& letter) {
    if (static_cast<std::size_t>(end - p) < S::kStride) return false;
    const std::uint64_t digits = LoadEightBytes(p);
    if (!AllDigits(digits)) return false;
    if (S::kCrLf && p[S::kContent] != '\r') return false;
    if (p[S::kStride - 1] != '\n') return false;
    letter =
        checkletter::CheckLetterTable[ValueOfDigits(digits) % checkletter::CheckLetterTable.size()];
    return true;
}

// "valid\tDNI\t" and "wrong-check\tDNI\t", the first two fields of a DNI's line.
struct Prefix {
    explicit constexpr Prefix(checkletter::IdVerdict verdict) {
        for (const std::string_view field :
             {checkletter::VerdictName(verdict), checkletter::KindName(checkletter::IdKind::Dni)}) {
            for (const char c : field) text[size++] = c;
            text[size++] = '\t';
        }
    }
    char text[16] = {};
    std::size_t size = 0;
};
constexpr Prefix kValidPrefix(checkletter::IdVerdict::Valid);
constexpr Prefix kWrongCheckPrefix(checkletter::IdVerdict::WrongCheck);
constexpr std::size_t kPrefixRoom = sizeof kWrongCheckPrefix.text;
static_assert(kWrongCheckPrefix.size == kPrefixRoom);

// A DNI's line in three stores, each of a fixed size, and a fixed step to the next line:
// BM_CompanionCheck_vs_Wc_10M.
template <const Prefix& kPrefix>
char* WriteDniLine(char* line, const char* id, char letter) {
    std::memcpy(line, kPrefix.text, kPrefixRoom);
    std::memcpy(line + kPrefix.size, id, 8);
    const char tail[] = {id[8], '\t', letter, '\n'};
    std::memcpy(line + kPrefix.size + 8, tail, sizeof tail);
    return line + kPrefix.size + 8 + sizeof tail;
}

// The lines of `count` DNIs, `stride` bytes apart, given their right letters, at `line`,
// which has room for 28 bytes a line; stops before an ID whose last character is not a
// capital letter. Returns how many were written, and moves `line` past them.
std::size_t WriteDniLines(const char* ids, std::size_t stride, const char* letters,
                          std::size_t count, char*& line, bool& anyInvalid) {
    std::size_t written = 0;
    for (; written < count; ++written) {
        const char* const id = ids + written * stride;
        const char given = id[8];
        if (given == letters[written]) {
            line = WriteDniLine<kValidPrefix>(line, id, given);
        } else if (given >= 'A' && given <= 'Z') {
            line = WriteDniLine<kWrongCheckPrefix>(line, id, letters[written]);
            anyInvalid = true;
        } else {
            break;
        }
    }
    return written;
}

// Whether the line at `p` may be plain with either break, in a few instructions: most other
// lines fail here, before any kernel is called. BM_CompanionInvalid_vs_Valid_10M.
template <std::size_t kContent>
bool MayBePlain(const char* p, const char* end) {
    return static_cast<std::size_t>(end - p) > kContent && AllDigits(LoadEightBytes(p)) &&
           (p[kContent] == '\n' || p[kContent] == '\r');
}

// Every set's kernel: the letters of the plain lines of shape S at `p`, at most `maxLines`,
// into `letters`, which has room for 8 more; returns how many lines were plain.
using Kernel = std::size_t (*)(const char* p, const char* end, std::size_t maxLines, char* letters);

struct Portable {
    template <class S>
    static std::size_t Letters(const char* p, const char* end, std::size_t maxLines,
                               char* letters) {
        std::size_t count = 0;
        while (count < maxLines && PlainLine<S>(p, end, letters[count])) {
            ++count;
            p += S::kStride;
        }
        return count;
    }
};

#ifdef PLAIN_LINES_X86

// The vector sets find the remainder by 23 without the number: each digit's byte, '0'
// included, is weighed by 10^(7-i) mod 23 (taken in -11..11, so that pairs of products fit
// 16 bits), and the weighted sum differs from the number by a multiple of 23 once the '0's'
// share, a constant, is taken away. BM_CompanionLetters_vs_Wc_10M.
constexpr std::size_t kModulus = checkletter::CheckLetterTable.size();
constexpr int kSignedModulus = static_cast<int>(kModulus);
constexpr std::array<int, 8> kWeights = [] {
    std::array<int, 8> weights{};
    int power = 1;
    for (int i = 7; i >= 0; --i) {
        weights[i] = power > kSignedModulus / 2 ? power - kSignedModulus : power;
        power = power * 10 % kSignedModulus;
    }
    return weights;
}();
constexpr int kSmallestSum = [] {
    int sum = 0;
    for (const int w : kWeights) sum += w * (w < 0 ? '9' : '0');
    return sum;
}();
constexpr int kLargestSum = [] {
    int sum = 0;
    for (const int w : kWeights) sum += w * (w < 0 ? '0' : '9');
    return sum;
}();
// Added to each sum: makes it congruent to the number, and not negative.
constexpr int kBias = [] {
    int zeros = 0;
    for (const int w : kWeights) zeros += w * '0';
    int bias = ((-zeros) % kSignedModulus + kSignedModulus) % kSignedModulus;
    while (kSmallestSum + bias < 0) bias += kSignedModulus;
    return bias;
}();
static_assert([] {
    for (const char* digits : {"00000000", "12345678", "99999999", "90909090", "01234567"}) {
        int number = 0, sum = kBias;
        for (int i = 0; i < 8; ++i) {
            number = number * 10 + (digits[i] - '0');
            sum += kWeights[i] * digits[i];
        }
        if (sum % kSignedModulus != number % kSignedModulus) return false;
    }
    return true;
}());
// The quotient by 23 as a multiplication and a shift, exact for every biased sum.
constexpr std::uint64_t kReciprocal = (1 << 16) / kModulus + 1;
static_assert([] {
    for (std::uint64_t sum = kSmallestSum + kBias; sum <= kLargestSum + kBias; ++sum)
        if ((sum * kReciprocal) >> 16 != sum / kModulus) return false;
    return true;
}());
constexpr long long kPackedWeights = [] {
    std::uint64_t packed = 0;
    for (int i = 7; i >= 0; --i) packed = packed << 8 | static_cast<std::uint8_t>(kWeights[i]);
    return static_cast<long long>(packed);
}();

// The lines that one 64-byte block holds, and where their bytes are.
template <class S>
struct Block {
    static constexpr std::size_t kLines = 64 / S::kStride;
    // Each byte is checked in one comparison, after an exclusive or with what it should be:
    // a digit's byte with '0' gives 0..9, a line break's gives 0, any other byte more.
    // BM_CompanionLetters_vs_Wc_10M.
    static constexpr std::array<char, 64> kExpected = [] {
        std::array<char, 64> expected{};
        for (std::size_t line = 0; line < kLines; ++line) {
            for (std::size_t i = 0; i < 8; ++i) expected[line * S::kStride + i] = '0';
            if (S::kCrLf) expected[line * S::kStride + S::kContent] = '\r';
            expected[line * S::kStride + S::kStride - 1] = '\n';
        }
        return expected;
    }();
    // The largest result allowed: 9 for a digit, 0 for a break, any for the bytes after the
    // block's lines and --check's letters, which are compared with the right ones.
    static constexpr std::array<unsigned char, 64> kLargest = [] {
        std::array<unsigned char, 64> largest{};
        largest.fill(0xFF);
        for (std::size_t line = 0; line < kLines; ++line) {
            for (std::size_t i = 0; i < 8; ++i) largest[line * S::kStride + i] = 9;
            for (std::size_t i = S::kContent; i < S::kStride; ++i)
                largest[line * S::kStride + i] = 0;
        }
        return largest;
    }();
    // Byte 8 * j + i gathers digit i of line j.
    static constexpr std::array<char, 64> kGather = [] {
        std::array<char, 64> order{};
        for (std::size_t line = 0; line < kLines; ++line)
            for (std::size_t i = 0; i < 8; ++i)
                order[8 * line + i] = static_cast<char>(line * S::kStride + i);
        return order;
    }();
    // How many of the block's lines, from its first, are plain, from the mask of its bytes
    // that are as they should be. A block of mostly plain lines keeps its vector answers:
    // BM_CompanionTenthInvalid_vs_Clean_10M.
    static std::size_t PlainLines(std::uint64_t sound) {
        return ~sound == 0 ? kLines
                           : static_cast<std::size_t>(std::countr_zero(~sound)) / S::kStride;
    }
};

constexpr std::array<char, 64> kLetterTable = [] {
    std::array<char, 64> table{};
    for (std::size_t i = 0; i < kModulus; ++i) table[i] = checkletter::CheckLetterTable[i];
    return table;
}();

// AVX-512 with VBMI, whose byte permutation gathers the digits of a whole 64-byte block and
// looks the letters up in one instruction each. BM_CompanionLetters_vs_Wc_10M.
#define PLAIN_LINES_AVX512 "avx512f,avx512bw,avx512vbmi"

[[gnu::target(PLAIN_LINES_AVX512)]] inline __m512i Remainders512(__m512i digits) {
    const __m512i pairs = _mm512_maddubs_epi16(digits, _mm512_set1_epi64(kPackedWeights));
    const __m512i quads = _mm512_madd_epi16(pairs, _mm512_set1_epi16(1));
    const __m512i sums = _mm512_add_epi32(_mm512_add_epi32(quads, _mm512_srli_epi64(quads, 32)),
                                          _mm512_set1_epi64(kBias));
    const __m512i quotients = _mm512_srli_epi64(
        _mm512_mul_epu32(sums, _mm512_set1_epi64(static_cast<long long>(kReciprocal))), 16);
    return _mm512_sub_epi32(sums, _mm512_mul_epu32(quotients, _mm512_set1_epi64(kModulus)));
}

struct Avx512 {
    template <class S>
    [[gnu::target(PLAIN_LINES_AVX512)]] static std::size_t Letters(const char* p, const char* end,
                                                                   std::size_t maxLines,
                                                                   char* letters) {
        using B = Block<S>;
        const __m512i gather = _mm512_loadu_si512(B::kGather.data());
        const __m512i table = _mm512_loadu_si512(kLetterTable.data());
        const __m512i expected = _mm512_loadu_si512(B::kExpected.data());
        const __m512i largest = _mm512_loadu_si512(B::kLargest.data());
        std::size_t count = 0;
        while (maxLines - count >= B::kLines && end - p >= 64) {
            const __m512i bytes = _mm512_loadu_si512(p);
            const std::size_t plain =
                B::PlainLines(_mm512_cmple_epu8_mask(_mm512_xor_si512(bytes, expected), largest));
            if (plain == 0) return count;
            const __m512i remainders = Remainders512(_mm512_permutexvar_epi8(gather, bytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(letters + count),
                             _mm512_cvtepi64_epi8(_mm512_permutexvar_epi8(remainders, table)));
            count += plain;
            p += plain * S::kStride;
            if (plain < B::kLines) return count;
        }
        return count + Portable::Letters<S>(p, end, maxLines - count, letters + count);
    }
};

// --check's DNI lines with "\n", straight from each block: six valid lines of 22 bytes in
// three stores, each byte picked from the block or from the line's constant fields and
// letter (BM_CompanionCheck_vs_Wc_10M); a block with a wrong letter, line by line, staying
// in the loop (BM_CompanionCheckTenthWrong_vs_Clean_10M).
struct DniBlock {
    using S = Shape<9, false>;
    static constexpr std::size_t kLines = Block<S>::kLines;
    static constexpr std::size_t kLineSize = kValidPrefix.size + 12;
    static constexpr std::size_t kSize = kLines * kLineSize;
    // The second source: the prefix, a tab and a line feed, then each line's letter.
    static constexpr std::size_t kTab = kValidPrefix.size, kLineFeed = kTab + 1, kLetters = 16;
    static constexpr std::array<char, 64> kFields = [] {
        std::array<char, 64> fields{};
        for (std::size_t i = 0; i < kValidPrefix.size; ++i) fields[i] = kValidPrefix.text[i];
        fields[kTab] = '\t';
        fields[kLineFeed] = '\n';
        return fields;
    }();
    // Where each output byte comes from: below 64, the block; from 64, the fields.
    static constexpr std::array<std::array<char, 64>, 3> kOrder = [] {
        std::array<std::array<char, 64>, 3> order{};
        for (std::size_t k = 0; k < kSize; ++k) {
            const std::size_t line = k / kLineSize, at = k % kLineSize;
            std::size_t from = 0;
            if (at < kValidPrefix.size) {
                from = 64 + at;
            } else if (at < kValidPrefix.size + 9) {
                from = line * S::kStride + at - kValidPrefix.size;
            } else if (at == kValidPrefix.size + 9) {
                from = 64 + kTab;
            } else if (at == kValidPrefix.size + 10) {
                from = 64 + kLetters + line;
            } else {
                from = 64 + kLineFeed;
            }
            order[k / 64][k % 64] = static_cast<char>(from);
        }
        return order;
    }();
    // Byte 8 * j gathers line j's given letter; byte kLetters + j, its right letter.
    static constexpr std::array<char, 64> kGiven = [] {
        std::array<char, 64> order{};
        for (std::size_t line = 0; line < kLines; ++line)
            order[8 * line] = static_cast<char>(line * S::kStride + 8);
        return order;
    }();
    static constexpr std::array<char, 64> kLetterPlaces = [] {
        std::array<char, 64> order{};
        for (std::size_t line = 0; line < kLines; ++line)
            order[kLetters + line] = static_cast<char>(8 * line);
        return order;
    }();
    static constexpr std::uint64_t kFirstBytes = 0x0101010101010101 & ((1ULL << (8 * kLines)) - 1);
    static constexpr std::uint64_t kLetterBytes = ((1ULL << kLines) - 1) << kLetters;
    static_assert(kSize <= sizeof kOrder && kLetters + kLines <= 64);

    // Writes the lines of whole blocks at `p`, at most `maxLines`, at `out`, which has room
    // for 28 bytes a line and 64 more, as WriteDniLines does; returns how many.
    [[gnu::target(PLAIN_LINES_AVX512)]] static std::size_t Write(const char* p, const char* end,
                                                                 std::size_t maxLines, char*& out,
                                                                 bool& anyInvalid) {
        const __m512i gather = _mm512_loadu_si512(Block<S>::kGather.data());
        const __m512i table = _mm512_loadu_si512(kLetterTable.data());
        const __m512i fields = _mm512_loadu_si512(kFields.data());
        const __m512i given = _mm512_loadu_si512(kGiven.data());
        const __m512i letterPlaces = _mm512_loadu_si512(kLetterPlaces.data());
        const __m512i expected = _mm512_loadu_si512(Block<S>::kExpected.data());
        const __m512i largest = _mm512_loadu_si512(Block<S>::kLargest.data());
        std::size_t count = 0;
        while (maxLines - count >= kLines && end - p >= 64) {
            const __m512i bytes = _mm512_loadu_si512(p);
            const __mmask64 sound =
                _mm512_cmple_epu8_mask(_mm512_xor_si512(bytes, expected), largest);
            if (Block<S>::PlainLines(sound) != kLines) break;
            const __m512i letters = _mm512_permutexvar_epi8(
                Remainders512(_mm512_permutexvar_epi8(gather, bytes)), table);
            const __mmask64 right = _mm512_mask_cmpeq_epi8_mask(
                kFirstBytes, letters, _mm512_permutexvar_epi8(given, bytes));
            if (right != kFirstBytes) {
                char lineLetters[8];
                _mm_storel_epi64(reinterpret_cast<__m128i*>(lineLetters),
                                 _mm512_cvtepi64_epi8(letters));
                const std::size_t written =
                    WriteDniLines(p, S::kStride, lineLetters, kLines, out, anyInvalid);
                count += written;
                p += written * S::kStride;
                if (written < kLines) break;
                continue;
            }
            const __m512i lineFields = _mm512_or_si512(
                fields, _mm512_maskz_permutexvar_epi8(kLetterBytes, letterPlaces, letters));
            for (std::size_t i = 0; i < 3; ++i) {
                _mm512_storeu_si512(out + 64 * i,
                                    _mm512_permutex2var_epi8(
                                        bytes, _mm512_loadu_si512(kOrder[i].data()), lineFields));
            }
            out += kSize;
            count += kLines;
            p += kLines * S::kStride;
        }
        return count;
    }
};

// AVX2: the same block checked in two halves, the digits gathered four lines to a register,
// the letters looked up in two 16-byte halves of the table. BM_CompanionLetters_vs_Wc_10M.
#define PLAIN_LINES_AVX2 "avx2"

// The mask of the 32 bytes at `p` that are no larger than `largest` after an exclusive or
// with `expected` (see Block).
[[gnu::target(PLAIN_LINES_AVX2)]] inline std::uint32_t Sound256(const char* p, const char* expected,
                                                                const unsigned char* largest) {
    const __m256i bytes =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(expected)));
    const __m256i limit = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(largest));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, limit), bytes)));
}

// The digits of `kLines` lines (at most four) that start at `line`, `stride` bytes apart, one
// line to each 64-bit lane. Read into registers, not through memory, where four small stores
// read back as one large load stall: BM_CompanionLetters_vs_Wc_10M.
template <std::size_t kLines>
[[gnu::target(PLAIN_LINES_AVX2)]] inline __m256i Gather256(const char* line, std::size_t stride) {
    long long digits[4] = {};
    for (std::size_t i = 0; i < kLines; ++i) std::memcpy(&digits[i], line + i * stride, 8);
    return _mm256_set_epi64x(digits[3], digits[2], digits[1], digits[0]);
}

// Each lane's remainder by 23, in its lowest byte.
[[gnu::target(PLAIN_LINES_AVX2)]] inline __m256i Remainders256(__m256i digits) {
    const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi64x(kPackedWeights));
    const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi16(1));
    const __m256i sums = _mm256_add_epi32(_mm256_add_epi32(quads, _mm256_srli_epi64(quads, 32)),
                                          _mm256_set1_epi64x(kBias));
    const __m256i quotients = _mm256_srli_epi64(
        _mm256_mul_epu32(sums, _mm256_set1_epi64x(static_cast<long long>(kReciprocal))), 16);
    return _mm256_sub_epi32(sums, _mm256_mul_epu32(quotients, _mm256_set1_epi64x(kModulus)));
}

// The letters of eight lines, whose remainders are in `first` (lines 0 to 3) and `second`
// (4 to 7), looked up together: BM_CompanionLetters_vs_Wc_10M.
[[gnu::target(PLAIN_LINES_AVX2)]] inline void EightLetters256(__m256i first, __m256i second,
                                                              char* letters) {
    const __m256i lowest = _mm256_set1_epi64x(0xFF);
    const __m256i remainders = _mm256_or_si256(
        _mm256_and_si256(first, lowest), _mm256_slli_epi64(_mm256_and_si256(second, lowest), 8));
    // A shuffle gives zero for an index with its top bit set: the first half answers 0..15,
    // the second 16..22.
    const __m256i tableLow = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLetterTable.data())));
    const __m256i tableHigh = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLetterTable.data() + 16)));
    const __m256i found = _mm256_or_si256(
        _mm256_shuffle_epi8(tableLow, _mm256_adds_epu8(remainders, _mm256_set1_epi8(0x70))),
        _mm256_shuffle_epi8(tableHigh, _mm256_sub_epi8(remainders, _mm256_set1_epi8(16))));
    // The first half holds lines 0, 1, 4 and 5, the second 2, 3, 6 and 7, in pairs.
    const __m256i packed = _mm256_shuffle_epi8(
        found, _mm256_setr_epi8(0, 8, 1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 8, 1,
                                9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    _mm_storel_epi64(
        reinterpret_cast<__m128i*>(letters),
        _mm_unpacklo_epi16(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1)));
}

struct Avx2 {
    template <class S>
    [[gnu::target(PLAIN_LINES_AVX2)]] static std::size_t Letters(const char* p, const char* end,
                                                                 std::size_t maxLines,
                                                                 char* letters) {
        using B = Block<S>;
        std::size_t count = 0;
        while (maxLines - count >= B::kLines && end - p >= 64) {
            const std::uint64_t sound =
                Sound256(p, B::kExpected.data(), B::kLargest.data()) |
                std::uint64_t{Sound256(p + 32, B::kExpected.data() + 32, B::kLargest.data() + 32)}
                    << 32;
            const std::size_t plain = B::PlainLines(sound);
            if (plain == 0) return count;
            EightLetters256(Remainders256(Gather256<4>(p, S::kStride)),
                            Remainders256(Gather256<B::kLines - 4>(p + 4 * S::kStride, S::kStride)),
                            letters + count);
            count += plain;
            p += plain * S::kStride;
            if (plain < B::kLines) return count;
        }
        return count + Portable::Letters<S>(p, end, maxLines - count, letters + count);
    }
};

#endif  // PLAIN_LINES_X86

// One set's kernels for each shape: numbers (letters, --complete) and IDs (--check).
// A set's writer of --check's DNI lines with "\n", in place of its letters and the common
// writer; null where the set has none.
using DniWriter = std::size_t (*)(const char* p, const char* end, std::size_t maxLines, char*& out,
                                  bool& anyInvalid);

struct Kernels {
    Kernel numbers;
    Kernel numbersCrLf;
    Kernel ids;
    Kernel idsCrLf;
    DniWriter dnis = nullptr;
};

template <class Set>
constexpr Kernels KernelsOf() {
    return {&Set::template Letters<Shape<8, false>>, &Set::template Letters<Shape<8, true>>,
            &Set::template Letters<Shape<9, false>>, &Set::template Letters<Shape<9, true>>};
}

Kernels KernelsFor(InstructionSet set) {
    switch (set) {
#ifdef PLAIN_LINES_X86
        case InstructionSet::Avx512: {
            Kernels kernels = KernelsOf<Avx512>();
            kernels.dnis = &DniBlock::Write;
            return kernels;
        }
        case InstructionSet::Avx2:
            return KernelsOf<Avx2>();
#endif
        default:
            return KernelsOf<Portable>();
    }
}

Kernels& CurrentKernels() {
    static Kernels kernels = KernelsFor(AvailableInstructionSets().back());
    return kernels;
}

// Lines per batch: room for their letters on the stack, and for the room the longest
// answers take, 28 bytes, in the output buffer.
constexpr std::size_t kBatchLines = 1024;
static_assert(kBatchLines * 28 + 64 <= OutputBuffer::kSize);

// Answers batches of plain lines with `write`, which answers some of a batch's lines
// (`lines`, `stride` bytes apart) from their letters and returns how many.
template <std::size_t kContent, typename Write>
const char* AnswerBatches(const char* begin, const char* end, Write write) {
    if (!MayBePlain<kContent>(begin, end)) return begin;
    const Kernels& kernels = CurrentKernels();
    const Kernel byBreak[] = {kContent == 8 ? kernels.numbers : kernels.ids,
                              kContent == 8 ? kernels.numbersCrLf : kernels.idsCrLf};
    char letters[kBatchLines + 8];
    // A kernel stops at the first line it cannot answer, which may be plain with the other
    // break; each shape is asked once a line: BM_CompanionTenthInvalid_vs_Clean_10M.
    std::size_t crLf = 0;
    bool failsHere = false;  // the shape `crLf` does not answer the line at `begin`
    for (;;) {
        if (failsHere) crLf ^= 1;
        const std::size_t count = byBreak[crLf](begin, end, kBatchLines, letters);
        if (count == 0) {
            if (failsHere) return begin;
            failsHere = true;
            continue;
        }
        const std::size_t answered = write(begin, kContent + 1 + crLf, letters, count);
        begin += answered * (kContent + 1 + crLf);
        if (answered < count) return begin;
        failsHere = count < kBatchLines;
    }
}

}  // namespace

const char* AnswerLetters(const char* begin, const char* end, OutputBuffer& out,
                          std::size_t& place) {
    return AnswerBatches<8>(begin, end,
                            [&](const char*, std::size_t, const char* letters, std::size_t count) {
                                char* const line = out.Reserve(2 * count);
                                for (std::size_t i = 0; i < count; ++i) {
                                    line[2 * i] = letters[i];
                                    line[2 * i + 1] = '\n';
                                }
                                out.Commit(line + 2 * count);
                                place += count;
                                return count;
                            });
}

const char* AnswerCompletions(const char* begin, const char* end, OutputBuffer& out,
                              std::size_t& place) {
    return AnswerBatches<8>(
        begin, end,
        [&](const char* lines, std::size_t stride, const char* letters, std::size_t count) {
            char* line = out.Reserve(10 * count);
            for (std::size_t i = 0; i < count; ++i, line += 10) {
                std::memcpy(line, lines + i * stride, 8);
                line[8] = letters[i];
                line[9] = '\n';
            }
            out.Commit(line);
            place += count;
            return count;
        });
}

const char* AnswerChecks(const char* begin, const char* end, OutputBuffer& out, bool& anyInvalid) {
    constexpr std::size_t kRoom = kPrefixRoom + 12;
    if (!MayBePlain<9>(begin, end)) return begin;
    if (const DniWriter writeDnis = CurrentKernels().dnis) {
        for (std::size_t count = 1; count > 0;) {
            char* line = out.Reserve(kBatchLines * kRoom + 64);
            count = writeDnis(begin, end, kBatchLines, line, anyInvalid);
            out.Commit(line);
            begin += count * Shape<9, false>::kStride;
        }
    }
    return AnswerBatches<9>(
        begin, end,
        [&](const char* ids, std::size_t stride, const char* letters, std::size_t count) {
            char* line = out.Reserve(count * kRoom);
            const std::size_t written =
                WriteDniLines(ids, stride, letters, count, line, anyInvalid);
            out.Commit(line);
            return written;
        });
}

std::vector<InstructionSet> AvailableInstructionSets() {
    std::vector<InstructionSet> sets{InstructionSet::Portable};
#ifdef PLAIN_LINES_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) sets.push_back(InstructionSet::Avx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        sets.push_back(InstructionSet::Avx512);
#endif
    return sets;
}

void UseInstructionSet(InstructionSet set) { CurrentKernels() = KernelsFor(set); }

}  // namespace cli::plain
