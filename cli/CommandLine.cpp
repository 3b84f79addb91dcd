/*
 * Turns argv into a CommandLine in one pass, handing each argument that starts with "--" to
 * getopt_long by itself and keeping the others as texts. The texts and mode gathered so far are
 * what enforce the order of arguments. A usage error is reported once through Messages and ends
 * the parse with nullopt. The texts are views into argv, so argv's strings must outlive the
 * result.
 */
#include "cli/CommandLine.h"

#include <getopt.h>

#include <string>

namespace cli {
namespace {

// Ids start at 1 because 0 in optopt means that getopt_long matched no single option. Each id less
// one must be its index in kOptions, which the "doesn't allow an argument" message relies on.
enum OptionId { kCheck = 1, kComplete, kHelp, kVersion };

const option kOptions[] = {
    {"check", no_argument, nullptr, kCheck},
    {"complete", no_argument, nullptr, kComplete},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

template <typename... Parts>
void ReportUsageError(Messages& messages, const Parts&... parts) {
    messages.Report(parts..., "\nTry '", kProgramName, " --help' for more information.");
}

// getopt_long answers an unknown name and an ambiguous prefix alike; the message tells
// them apart.
void ReportUnknownOption(Messages& messages, std::string_view argument) {
    // Without '=', find gives npos, and the huge length is clamped to the argument's end. "--c=1"
    // gives "c", which starts both "check" and "complete", so it is ambiguous; "--x" matches
    // nothing.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const option* known = kOptions; known->name; ++known) {
        if (!std::string_view(known->name).starts_with(name)) continue;
        possibilities += " '--" + std::string(known->name) + "'";
        ++matches;
    }
    const Quoted quoted{argument, argument.size()};
    if (matches > 1) {
        ReportUsageError(messages, "option '", quoted,
                         "' is ambiguous; possibilities:", std::string_view(possibilities));
    } else {
        ReportUsageError(messages, "unknown option '", quoted, "'");
    }
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, Messages& messages) {
    CommandLine line;
    bool optionsEnded = false;
    opterr = 0;  // its messages would show the argument raw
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
        // One argument at a time, from a fresh start: getopt_long then neither reorders the
        // texts nor takes "-5" for a short option.
        char* alone[] = {argv[0], argv[i], nullptr};
        // Zero, rather than 1, makes glibc's getopt_long reset its internal scan state for the new
        // array.
        optind = 0;
        optopt = 0;
        const int id = getopt_long(2, alone, "", kOptions, nullptr);
        const Quoted quoted{argument, argument.size()};
        switch (id) {
            case kHelp:
                // Help and version end the parse at once, so later arguments go unchecked.
                line.action = CommandLine::Action::ShowHelp;
                return line;
            case kVersion:
                line.action = CommandLine::Action::ShowVersion;
                return line;
            case kCheck:
            case kComplete:
                if (!line.texts.empty()) {
                    ReportUsageError(messages, "'", quoted, "' must come before the texts");
                    return std::nullopt;
                }
                // Repeating the same mode fails too: a second "--check" finds the mode already
                // set.
                if (line.mode != Mode::Letter) {
                    ReportUsageError(messages, "'", quoted, "' is a second mode");
                    return std::nullopt;
                }
                line.mode = id == kCheck ? Mode::Check : Mode::Complete;
                break;
            default:
                if (optopt != 0) {
                    const std::string_view name = kOptions[optopt - 1].name;
                    ReportUsageError(messages, "option '--", name, "' doesn't allow an argument");
                } else {
                    ReportUnknownOption(messages, argument);
                }
                return std::nullopt;
        }
    }
    return line;
}

}  // namespace cli
