// Every input must leave the library without a crash and with the reference model's answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "ReferenceModel.h"
#include "checkletter/ComputeLetter.h"
#include "checkletter/Exception.h"
#include "checkletter/TextToInteger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto expected = model::ReferenceTextToInteger(text);
    std::int32_t value = 0;
    if (checkletter::TryTextToInteger(text, value) != expected.has_value()) __builtin_trap();
    if (expected) {
        if (value != *expected) __builtin_trap();
        if (checkletter::ComputeLetter(text) != model::ReferenceLetter(value)) __builtin_trap();
        return 0;
    }
    try {
        checkletter::ComputeLetter(text);
        __builtin_trap();
    } catch (const checkletter::EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid integer value")
            __builtin_trap();
    }
    return 0;
}
