#include "checkletter/NationalId.h"

#include <algorithm>

#include "EightDigits.h"
#include "checkletter/ComputeLetter.h"

namespace checkletter {
namespace {

constexpr std::string_view kEntityKeys = "ABCDEFGHJNPQRSUVW";
constexpr std::string_view kLetterOnlyKeys = "NPQRSW";
constexpr std::string_view kDigitOnlyKeys = "ABEH";
constexpr std::string_view kEntityControlLetters = "JABCDEFGHI";
constexpr std::string_view kCountryPrefix = "ES";

constexpr bool IsSeparator(char byte) {
    return byte == ' ' || byte == '.' || byte == '-' || byte == '/';
}
constexpr char UpperCase(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}
constexpr bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }
constexpr bool IsLetter(char byte) { return byte >= 'A' && byte <= 'Z'; }

// A loop, not string_view::find: a call to memchr costs more than the IDs' few characters.
constexpr bool Contains(std::string_view characters, char c) {
    for (const char candidate : characters) {
        if (candidate == c) return true;
    }
    return false;
}

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

std::int32_t DigitsValue(std::string_view digits) {
    std::int32_t value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    return value;
}

// The check characters an ID body (its first eight characters) calls for.
struct Expected {
    IdKind kind = IdKind::None;  // None: the body is no ID's
    char accepted[2] = {};
    std::uint8_t acceptedSize = 0;
};

IdKind BodyKind(std::string_view body) {
    const char lead = body[0];
    if (!AllDigits(body.substr(1))) return IdKind::None;
    if (IsDigit(lead)) return IdKind::Dni;
    switch (lead) {
        case 'X':
        case 'Y':
        case 'Z':
            return IdKind::Nie;
        case 'K':
            return IdKind::NifK;
        case 'L':
            return IdKind::NifL;
        case 'M':
            return IdKind::NifM;
    }
    return Contains(kEntityKeys, lead) ? IdKind::Cif : IdKind::None;
}

// Seven digits weighed alternately: the odd positions doubled, with the digits of the double
// added up.
int EntityControlDigit(std::string_view digits) {
    int total = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        const int doubled = 2 * digit;
        total += i % 2 == 0 ? doubled / 10 + doubled % 10 : digit;
    }
    return (10 - total % 10) % 10;
}

Expected PersonalExpected(IdKind kind, std::int32_t number) {
    Expected expected;
    expected.kind = kind;
    expected.accepted[expected.acceptedSize++] = LetterForNumber(number);
    return expected;
}

Expected EntityExpected(char key, std::string_view digits) {
    Expected expected;
    expected.kind = IdKind::Cif;
    const int control = EntityControlDigit(digits);
    const char digit = static_cast<char>('0' + control);
    const char letter = kEntityControlLetters[static_cast<std::size_t>(control)];
    const bool digitOnly = Contains(kDigitOnlyKeys, key);
    if (Contains(kLetterOnlyKeys, key) || (!digitOnly && digits.starts_with("00"))) {
        expected.accepted[expected.acceptedSize++] = letter;
    } else {
        expected.accepted[expected.acceptedSize++] = digit;
        if (!digitOnly) expected.accepted[expected.acceptedSize++] = letter;
    }
    return expected;
}

Expected ExpectedCheck(std::string_view body) {
    const IdKind kind = BodyKind(body);
    const char lead = body[0];
    const std::string_view digits = body.substr(1);
    switch (kind) {
        case IdKind::None:
            return {};
        case IdKind::Cif:
            return EntityExpected(lead, digits);
        case IdKind::Dni:
            return PersonalExpected(kind, DigitsValue(body));
        case IdKind::Nie:  // X, Y and Z stand for a leading 0, 1 and 2
            return PersonalExpected(kind, (lead - 'X') * 10'000'000 + DigitsValue(digits));
        default:  // K, L and M stand for nothing
            return PersonalExpected(kind, DigitsValue(digits));
    }
}

// Whether a ninth character has the shape the kind takes, right or wrong. An entity's
// control is a digit or a letter, and any other letter in its place is a wrong one, as an
// impossible letter in a DNI is.
bool IsCheckShape(IdKind kind, char check) { return kind == IdKind::Cif || IsLetter(check); }

}  // namespace

std::string NormalizeId(std::string_view text) {
    std::string compact;
    for (const char byte : text) {
        if (!IsSeparator(byte)) compact += UpperCase(byte);
    }
    if (compact.starts_with(kCountryPrefix)) compact.erase(0, kCountryPrefix.size());
    return compact;
}

IdCheck CheckId(std::string_view text) noexcept {
    IdCheck check;
    const auto keepCompact = [&check](std::string_view compact) {
        std::copy(compact.begin(), compact.end(), check.compact_);
        check.compactSize_ = sizeof check.compact_;
    };
    std::string_view compact;
    Expected expected;
    char kept[kCountryPrefix.size() + sizeof check.compact_];

    // A DNI as a clean column holds it is read in one step, its eight digits at once:
    // BM_CheckId_vs_Plain_CompactDni in `make bench`.
    std::uint32_t number;
    if (text.size() == sizeof check.compact_ && IsLetter(text[8]) &&
        TakeEightDigits(text.data(), number)) {
        compact = text;
        keepCompact(compact);
        expected = PersonalExpected(IdKind::Dni, static_cast<std::int32_t>(number));
    } else {
        // Normalized on the fly. Only the first eleven compact bytes can matter: a country
        // prefix and nine more; past those, only the length and the kinds of bytes count.
        std::size_t length = 0;
        bool anyBad = false;
        for (const char byte : text) {
            if (IsSeparator(byte)) continue;
            const char upper = UpperCase(byte);
            anyBad |= !IsDigit(upper) && !IsLetter(upper);
            if (length < sizeof kept) kept[length] = upper;
            ++length;
        }
        compact = std::string_view(kept, std::min(length, sizeof kept));
        if (compact.starts_with(kCountryPrefix)) {
            compact.remove_prefix(kCountryPrefix.size());
            length -= kCountryPrefix.size();
        }
        if (length == sizeof check.compact_) keepCompact(compact);
        if (anyBad) return check;
        if (length != sizeof check.compact_) {
            check.verdict_ = IdVerdict::BadLength;
            return check;
        }
        expected = ExpectedCheck(compact.substr(0, 8));
        if (expected.kind == IdKind::None || !IsCheckShape(expected.kind, compact[8])) return check;
    }

    check.kind_ = expected.kind;
    // Both bytes, the unused one zero in each, in one copy of fixed size:
    // BM_CompanionCheck_vs_Cut_10M in `make bench`.
    std::copy_n(expected.accepted, sizeof expected.accepted, check.accepted_);
    check.acceptedSize_ = expected.acceptedSize;
    check.verdict_ =
        Contains(check.Accepted(), compact[8]) ? IdVerdict::Valid : IdVerdict::WrongCheck;
    return check;
}

std::string CompleteId(std::string_view text) {
    // A DNI number typed in full needs no normalizing: BM_CompanionComplete_vs_Check_10M.
    std::uint32_t number;
    if (text.size() == 8 && TakeEightDigits(text.data(), number)) {
        std::string id(text);
        id += LetterForNumber(static_cast<std::int32_t>(number));
        return id;
    }

    std::string id = NormalizeId(text);
    constexpr std::size_t kBodySize = 8;
    if (!id.empty() && id.size() < kBodySize && AllDigits(id))
        id.insert(0, kBodySize - id.size(), '0');
    if (id.size() != kBodySize) return {};
    const Expected expected = ExpectedCheck(id);
    if (expected.kind == IdKind::None) return {};
    id += expected.accepted[0];
    return id;
}

}  // namespace checkletter
