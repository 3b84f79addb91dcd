#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CheckMode.h"
#include "cli/CompleteMode.h"
#include "cli/LetterMode.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/OutputBuffer.h"
#include "cli/Platform.h"

namespace {

constexpr std::string_view kUsage =
    " [--check | --complete] [TEXT]...\n"
    "Print the control letter of each Spanish DNI number, or check or complete whole\n"
    "Spanish IDs (DNI, NIE, K/L/M NIFs and entity NIFs), one output line per TEXT.\n"
    "With no TEXT, read the texts from standard input, one per line.\n"
    "\n"
    "With no mode, a TEXT is a number: decimal (12345678, -5, +7, leading spaces\n"
    "allowed) or hexadecimal ($1F, x1F, 0x1F), and the line holds its letter.\n"
    "\n"
    "  --check     check whole IDs: four tab-separated fields STATUS KIND ID ACCEPTED,\n"
    "              such as 'valid DNI 12345678Z Z' or 'wrong-check CIF B64717839 8'.\n"
    "              STATUS is valid, wrong-check, bad-length or bad-format\n"
    "  --complete  add the check character to an ID without one (X1234567 gives\n"
    "              X1234567L)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          treat every later argument as a TEXT\n"
    "\n"
    "IDs may hold spaces, '.', '-' and '/', lower case and a leading ES. The mode comes\n"
    "before the texts. An empty text gives an empty line. An invalid number, or an ID\n"
    "that cannot be completed, gives an empty line and a message on standard error.\n"
    "\n"
    "Exit status: 0 if every text was valid or empty, 1 if any was not,\n"
    "2 for a usage error or when input or output failed.\n";

enum class Mode { Letter, Check, Complete };

// Answers the texts given as arguments, or else the lines of standard input; returns
// whether any text was invalid.
template <typename Answers>
bool Answer(Answers& answers, const std::vector<std::string_view>& texts, cli::OutputBuffer& out,
            cli::OutputBuffer& errors) {
    if (!texts.empty()) {
        for (const std::string_view text : texts) answers.Answer(text, false);
    } else {
        cli::LineReader reader(cli::platform::kStandardInput, [&] {
            out.Flush();
            errors.Flush();
        });
        reader.ForEachLine(answers);
    }
    return answers.AnyInvalid();
}

// Returns the exit status.
int Run(int argc, char** argv, cli::OutputBuffer& out, cli::OutputBuffer& errors,
        cli::Messages& messages, text::Display display) {
    std::vector<std::string_view> texts;
    Mode mode = Mode::Letter;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const cli::Quoted quoted{argument, argument.size()};
        if (optionsEnded || !argument.starts_with("--")) {
            texts.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            out.Append("Usage: ");
            out.Append(cli::kProgramName);
            out.Append(kUsage);
            return 0;
        } else if (argument == "--version") {
            out.Append(cli::kProgramName);
            out.Append(" " LETRA_DNI_VERSION "\n");
            return 0;
        } else if (argument == "--check" || argument == "--complete") {
            const std::string_view problem = !texts.empty()         ? "' must come before the texts"
                                             : mode != Mode::Letter ? "' is a second mode"
                                                                    : "";
            if (!problem.empty()) {
                messages.Report("'", quoted, problem, "\nTry '", cli::kProgramName, " --help'.");
                return 2;
            }
            mode = argument == "--check" ? Mode::Check : Mode::Complete;
        } else {
            messages.Report("unknown option '", quoted, "'\nTry '", cli::kProgramName, " --help'.");
            return 2;
        }
    }

    const std::string_view placeName = texts.empty() ? "line" : "argument";
    bool anyInvalid;
    if (mode == Mode::Check) {
        cli::CheckMode answers(out, display);
        anyInvalid = Answer(answers, texts, out, errors);
    } else if (mode == Mode::Complete) {
        cli::CompleteMode answers(out, messages, placeName);
        anyInvalid = Answer(answers, texts, out, errors);
    } else {
        cli::LetterMode answers(out, messages, placeName);
        anyInvalid = Answer(answers, texts, out, errors);
    }
    return anyInvalid ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    cli::platform::UseUtf8Arguments(argc, argv);
    cli::platform::OpenClosedStandardStreams();
    const bool errorsOnTerminal = cli::platform::IsTerminal(cli::platform::kStandardError);
    const text::Display display =
        cli::platform::CharsetIsUtf8() ? text::Display::Utf8Terminal : text::Display::AsciiTerminal;
    cli::OutputBuffer out(cli::platform::kStandardOutput, "standard output");
    cli::OutputBuffer errors(cli::platform::kStandardError, "standard error");
    cli::Messages messages(errors, out, errorsOnTerminal, display);
    try {
        const int status = Run(argc, argv, out, errors, messages, display);
        out.Flush();
        errors.Flush();
        return status;
    } catch (const std::system_error& failure) {
        try {
            messages.Report(failure.what());
            errors.Flush();
        } catch (const std::system_error&) {
            // Standard error failed too: the exit status is all that is left to say it.
        }
        return 2;
    }
}
