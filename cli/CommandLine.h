#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cli/Messages.h"

namespace cli {

enum class Mode { Letter, Check, Complete };

// What the arguments ask for. Only arguments that begin with "--" are options, so that
// "-5" is a number; an option may be shortened to any prefix that names only it. The mode
// comes before the texts, and "--" makes every later argument a text.
struct CommandLine {
    enum class Action { Answer, ShowHelp, ShowVersion };
    Action action = Action::Answer;
    Mode mode = Mode::Letter;
    std::vector<std::string_view> texts;
};

// Reads the arguments. A usage error is reported through `messages`, with a pointer to
// --help, and gives nothing.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, Messages& messages);

}  // namespace cli
