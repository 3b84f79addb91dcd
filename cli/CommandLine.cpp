/*
 * Turns argv into a CommandLine, or into one usage error and no result. ParseCommandLine walks the
 * arguments once, keeps the texts as views into argv, and has FindOption match the options against
 * kOptions. FindOption reports its own errors and returns null, so its caller only has to stop. A
 * mode option lets the walk go on, while help and version end it.
 */
#include "cli/CommandLine.h"

#include <string>

namespace cli {
namespace {

enum class Option { Check, Complete, Help, Version };

struct KnownOption {
    std::string_view name;
    Option option;
};

constexpr KnownOption kOptions[] = {
    {"check", Option::Check},
    {"complete", Option::Complete},
    {"help", Option::Help},
    {"version", Option::Version},
};

template <typename... Parts>
void ReportUsageError(Messages& messages, const Parts&... parts) {
    messages.Report(parts..., "\nTry '", kProgramName, " --help' for more information.");
}

// The option that `argument` ("--" then a name, maybe "=" and a value) names, in full or by
// a beginning that names only it, as getopt_long reads it; a usage error reports why not.
const KnownOption* FindOption(std::string_view argument, Messages& messages) {
    // In "--check=1" the '=' is at 7, which leaves 5 characters, "check". Without a '=', npos - 2
    // still exceeds the text's length, and substr stops at the end.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    const KnownOption* found = nullptr;
    std::string possibilities;
    int matches = 0;
    for (const KnownOption& known : kOptions) {
        // A full name wins at once, whatever prefix matches were counted before it. Otherwise
        // "--comp" finds one option, while "--c" fits both check and complete.
        if (known.name == name) {
            found = &known;
            matches = 1;
            break;
        }
        if (!known.name.starts_with(name)) continue;
        found = &known;
        possibilities += " '--" + std::string(known.name) + "'";
        ++matches;
    }
    const Quoted quoted{argument, argument.size()};
    if (matches == 0) {
        ReportUsageError(messages, "unknown option '", quoted, "'");
    } else if (matches > 1) {
        ReportUsageError(messages, "option '", quoted,
                         "' is ambiguous; possibilities:", std::string_view(possibilities));
    } else if (name.size() + 2 < argument.size()) {
        // Only a '=' makes the argument longer than its name, so even the empty value of "--help="
        // is refused: 4 + 2 < 7.
        ReportUsageError(messages, "option '--", found->name, "' doesn't allow an argument");
    } else {
        return found;
    }
    return nullptr;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, Messages& messages) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !argument.starts_with("--")) {
            line.texts.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const KnownOption* const known = FindOption(argument, messages);
        if (!known) return std::nullopt;
        const Quoted quoted{argument, argument.size()};
        switch (known->option) {
            // Later arguments stay unread, so a mistake among them goes unreported.
            case Option::Help:
                line.action = CommandLine::Action::ShowHelp;
                return line;
            case Option::Version:
                line.action = CommandLine::Action::ShowVersion;
                return line;
            case Option::Check:
            case Option::Complete:
                if (!line.texts.empty()) {
                    ReportUsageError(messages, "'", quoted, "' must come before the texts");
                    return std::nullopt;
                }
                // Letter means that no mode was given yet, so repeating the same option is refused
                // too.
                if (line.mode != Mode::Letter) {
                    ReportUsageError(messages, "'", quoted, "' is a second mode");
                    return std::nullopt;
                }
                line.mode = known->option == Option::Check ? Mode::Check : Mode::Complete;
                break;
        }
    }
    return line;
}

}  // namespace cli
