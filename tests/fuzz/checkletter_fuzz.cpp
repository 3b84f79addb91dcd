// Every input must leave the library without a crash and with the reference models' answers,
// both as a number and as a whole ID.
#include <cstdint>
#include <string>
#include <string_view>

#include "ReferenceIdModel.h"
#include "ReferenceModel.h"
#include "checkletter/ComputeLetter.h"
#include "checkletter/Exception.h"
#include "checkletter/NationalId.h"
#include "checkletter/TextToInteger.h"

namespace {

// The reference decides first whether the text is a number, and the parser's value is compared
// only once both agree that it is.
void CheckNumber(std::string_view text) {
    const auto expected = model::ReferenceTextToInteger(text);
    std::int32_t value = 0;
    if (checkletter::TryTextToInteger(text, value) != expected.has_value()) __builtin_trap();
    if (expected) {
        if (value != *expected) __builtin_trap();
        if (checkletter::ComputeLetter(text) != model::ReferenceLetter(value)) __builtin_trap();
        return;
    }
    try {
        (void)checkletter::ComputeLetter(text);
        // Reached only when ComputeLetter returned a letter for a text the reference rejects. The
        // trap is no exception, so the handler below cannot swallow it, and an exception of
        // another type escapes and ends the run too.
        __builtin_trap();
    } catch (const checkletter::EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid integer value" ||
            error.Text() != text)
            __builtin_trap();
    }
}

// Compact() is expected only for nine characters: for "12-3" the model keeps "123", so the check
// must give an empty text while NormalizeId still gives "123".
void CheckWholeId(std::string_view text) {
    const model::IdAnswer expected = model::ReferenceCheckId(text);
    const checkletter::IdCheck check = checkletter::CheckId(text);
    if (checkletter::VerdictName(check.Verdict()) != expected.verdict ||
        checkletter::KindName(check.Kind()) != expected.kind ||
        check.Accepted() != expected.accepted ||
        check.Compact() != (expected.compact.size() == 9 ? expected.compact : "") ||
        checkletter::NormalizeId(text) != expected.compact ||
        checkletter::CompleteId(text) != model::ReferenceCompleteId(text))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes carry no terminator, so the length travels with them and zero bytes stay part of
    // the text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckNumber(text);
    CheckWholeId(text);
    return 0;
}
