// The batches of plain lines must answer every input exactly as the modes' own code does,
// line by line: output, messages and whether any text was invalid. The first byte picks the
// mode and the instruction set; the rest is the input.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "PlainLinesRun.h"
#include "cli/PlainLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::vector<cli::plain::InstructionSet> sets =
        cli::plain::AvailableInstructionSets();
    const auto mode = static_cast<clitest::Mode>(data[0] % 3);
    cli::plain::UseInstructionSet(sets[data[0] / 3 % sets.size()]);
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (clitest::RunLines(mode, input, true) != clitest::RunLines(mode, input, false))
        __builtin_trap();
    return 0;
}
