#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/OutputBuffer.h"

namespace cli::plain {

// The fast path of the line loop. A plain line is exactly eight ASCII digits (for --check,
// eight digits and a capital letter) then "\n" or "\r\n": it has one answer whatever the
// mode's other rules, so runs of them are answered in batches, straight into the output,
// and every other line is left to the modes' own code. Each function answers the plain
// lines at `begin` and returns where the first line it did not answer starts (`begin` when
// none); only lines whose "\n" lies before `end` are answered.

// The letter of each number, as LetterMode writes it; `place` counts the lines answered.
const char* AnswerLetters(const char* begin, const char* end, OutputBuffer& out,
                          std::size_t& place);
// The whole DNI of each number, as CompleteMode writes it; `place` counts the lines answered.
const char* AnswerCompletions(const char* begin, const char* end, OutputBuffer& out,
                              std::size_t& place);
// The verdict on each DNI, valid or wrong-check, as CheckMode writes it; `anyInvalid` is set
// when a letter is wrong.
const char* AnswerChecks(const char* begin, const char* end, OutputBuffer& out, bool& anyInvalid);

// The instruction sets the batches can use: the portable one runs on any processor; the
// others are chosen at start-up when the processor has them.
enum class InstructionSet : std::uint8_t { Portable, Avx2, Avx512 };

// The sets this processor can run, the portable one first and the one in use last.
std::vector<InstructionSet> AvailableInstructionSets();

// For tests, so that the machine's own set does not hide the others: answers with `set` from
// now on. It must be one of AvailableInstructionSets().
void UseInstructionSet(InstructionSet set);

}  // namespace cli::plain
