#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The companion's line loop over an input, in-process, with or without the batches of plain
// lines, for the tests and the fuzz target that compare the two.
namespace clitest {

enum class Mode { Letters, Check, Complete };

struct Answers {
    std::string out;
    std::string err;
    bool anyInvalid = false;

    bool operator==(const Answers&) const = default;
};

// Reads `input` from a file, as the program reads standard input, and answers every line
// in `mode`, with the batches or each line by the mode's own code. `batchedBytes`, when
// given, counts the input's bytes that the line loop had the batches answer.
Answers RunLines(Mode mode, std::string_view input, bool batches,
                 std::size_t* batchedBytes = nullptr);

}  // namespace clitest
