#include <string_view>
#include <system_error>
#include <vector>

#include "cli/LetterMode.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/OutputBuffer.h"
#include "cli/Platform.h"

namespace {

constexpr std::string_view kUsage =
    " [NUMBER]...\n"
    "Print the control letter of each Spanish DNI NUMBER, one line each.\n"
    "With no NUMBER, read the numbers from standard input, one per line.\n"
    "\n"
    "A number is decimal (12345678, -5, +7, leading spaces allowed) or hexadecimal\n"
    "($1F, x1F, 0x1F). An empty text gives an empty line; an invalid one gives an\n"
    "empty line and a message on standard error.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         treat every later argument as a NUMBER\n"
    "\n"
    "Exit status: 0 if every number was valid or empty, 1 if any was invalid,\n"
    "2 for a usage error or when input or output failed.\n";

template <typename Mode>
void AnswerArguments(Mode& mode, const std::vector<std::string_view>& texts) {
    for (const std::string_view text : texts) mode.Answer(text, false);
}

template <typename Mode>
void AnswerLines(Mode& mode, cli::OutputBuffer& out, cli::OutputBuffer& errors) {
    cli::LineReader reader(cli::platform::kStandardInput, [&] {
        out.Flush();
        errors.Flush();
    });
    reader.ForEachLine(mode);
}

// Returns the exit status.
int Run(int argc, char** argv, cli::OutputBuffer& out, cli::OutputBuffer& errors,
        cli::Messages& messages) {
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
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
        } else {
            messages.Report("unknown option '", cli::Quoted{argument, argument.size()}, "'\nTry '",
                            cli::kProgramName, " --help'.");
            return 2;
        }
    }

    cli::LetterMode mode(out, messages, texts.empty() ? "line" : "argument");
    if (texts.empty()) {
        AnswerLines(mode, out, errors);
    } else {
        AnswerArguments(mode, texts);
    }
    return mode.AnyInvalid() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    cli::platform::OpenClosedStandardStreams();
    const bool errorsOnTerminal = cli::platform::IsTerminal(cli::platform::kStandardError);
    const cli::Charset charset =
        cli::platform::CharsetIsUtf8() ? cli::Charset::Utf8 : cli::Charset::Ascii;
    cli::OutputBuffer out(cli::platform::kStandardOutput, "standard output");
    cli::OutputBuffer errors(cli::platform::kStandardError, "standard error");
    cli::Messages messages(errors, out, errorsOnTerminal, charset);
    try {
        const int status = Run(argc, argv, out, errors, messages);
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
