#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace checkletter {

// Whole Spanish IDs: a personal number with its check letter (DNI), a foreigner's NIE, the
// special personal NIFs that begin with K, L or M, and the NIF of an entity (CIF).

enum class IdVerdict : std::uint8_t { Valid, WrongCheck, BadLength, BadFormat };
enum class IdKind : std::uint8_t { None, Dni, Nie, NifK, NifL, NifM, Cif };

// "valid", "wrong-check", "bad-length", "bad-format"; and "DNI", "NIE", "NIF-K", "NIF-L",
// "NIF-M", "CIF", and "-" for None. Known at compile time, so that users can size buffers
// for them.
[[nodiscard]] constexpr std::string_view VerdictName(IdVerdict verdict) noexcept {
    switch (verdict) {
        case IdVerdict::Valid:
            return "valid";
        case IdVerdict::WrongCheck:
            return "wrong-check";
        case IdVerdict::BadLength:
            return "bad-length";
        case IdVerdict::BadFormat:
            break;
    }
    return "bad-format";
}

[[nodiscard]] constexpr std::string_view KindName(IdKind kind) noexcept {
    switch (kind) {
        case IdKind::Dni:
            return "DNI";
        case IdKind::Nie:
            return "NIE";
        case IdKind::NifK:
            return "NIF-K";
        case IdKind::NifL:
            return "NIF-L";
        case IdKind::NifM:
            return "NIF-M";
        case IdKind::Cif:
            return "CIF";
        case IdKind::None:
            break;
    }
    return "-";
}

// The compact form: spaces . - / removed, a-z upper-cased, then one leading "ES" dropped.
// Every other byte is kept as it is. Not idempotent: "ESES1" gives "ES1", then "1".
[[nodiscard]] std::string NormalizeId(std::string_view text);

// What CheckId found. Holds its strings in fixed buffers of its own, so it can be copied
// freely; the views it returns live as long as the object.
class IdCheck {
public:
    [[nodiscard]] IdVerdict Verdict() const noexcept { return verdict_; }
    // None for BadLength and BadFormat.
    [[nodiscard]] IdKind Kind() const noexcept { return kind_; }
    // The compact form when it is 9 bytes long (whatever the verdict), else empty.
    [[nodiscard]] std::string_view Compact() const noexcept { return {compact_, compactSize_}; }
    // The accepted check characters, e.g. "Z", or "4D" for an entity that takes either (the
    // digit first); empty for BadLength and BadFormat.
    [[nodiscard]] std::string_view Accepted() const noexcept { return {accepted_, acceptedSize_}; }

private:
    friend IdCheck CheckId(std::string_view text) noexcept;

    IdVerdict verdict_ = IdVerdict::BadFormat;
    IdKind kind_ = IdKind::None;
    // The sizes are size_t, not bytes, so that the object outgrows two registers: it is then
    // built in the caller's memory rather than packed into registers byte by byte on return,
    // which took 15 ns a check (BM_CheckId_vs_Plain_CompactDni in `make bench`).
    char compact_[9] = {};
    std::size_t compactSize_ = 0;
    char accepted_[2] = {};
    std::size_t acceptedSize_ = 0;
};

// Normalizes the text on the fly and checks its compact form. Allocates nothing, whatever
// the length of the text.
[[nodiscard]] IdCheck CheckId(std::string_view text) noexcept;

// The whole compact ID for a number without its check character: one to eight digits
// (padded to eight), or X, Y, Z, K, L, M or an entity key followed by seven digits. An
// empty string when the text is none of these.
[[nodiscard]] std::string CompleteId(std::string_view text);

}  // namespace checkletter
