// The companion with its batches held to one instruction set, so that the benchmark can
// time every set this machine has: `companion-with-set SET [ARGUMENT]...`, SET being
// portable, avx2 or avx512. The companion's own main is linked in under another name.
#include <cstring>

#include "cli/PlainLines.h"

int CompanionMain(int argc, char** argv);

int main(int argc, char** argv) {
    using cli::plain::InstructionSet;
    if (argc < 2) return 2;
    const InstructionSet set = std::strcmp(argv[1], "avx512") == 0 ? InstructionSet::Avx512
                               : std::strcmp(argv[1], "avx2") == 0 ? InstructionSet::Avx2
                                                                   : InstructionSet::Portable;
    cli::plain::UseInstructionSet(set);
    argv[1] = argv[0];
    return CompanionMain(argc - 1, argv + 1);
}
