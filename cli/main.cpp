#include <unistd.h>

#include <string_view>
#include <system_error>
#include <vector>

#include "cli/BatchChecker.h"
#include "cli/DisplayText.h"
#include "cli/LineReader.h"
#include "cli/OutputBuffer.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: letra-dni-cli [NUMBER]...\n"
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

int Finish(cli::OutputBuffer& out, cli::OutputBuffer& errors, bool anyInvalid) {
    out.Flush();
    if (out.Failed()) {
        errors.Append("letra-dni-cli: cannot write to standard output\n");
        return 2;
    }
    return anyInvalid ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    cli::OutputBuffer out(STDOUT_FILENO);
    cli::OutputBuffer errors(STDERR_FILENO);

    std::vector<std::string_view> numbers;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !argument.starts_with("--")) {
            numbers.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            out.Append(kUsage);
            return Finish(out, errors, false);
        } else if (argument == "--version") {
            out.Append("letra-dni-cli " LETRA_DNI_VERSION "\n");
            return Finish(out, errors, false);
        } else {
            errors.Append("letra-dni-cli: unknown option '" + cli::DisplayText(argument) +
                          "'\nTry 'letra-dni-cli --help'.\n");
            return 2;
        }
    }

    if (!numbers.empty()) {
        cli::BatchChecker checker(out, errors, "argument");
        for (const std::string_view number : numbers) checker.Check(number);
        return Finish(out, errors, checker.AnyInvalid());
    }

    cli::BatchChecker checker(out, errors, "line");
    cli::LineReader reader(STDIN_FILENO, [&] {
        out.Flush();
        errors.Flush();
    });
    try {
        reader.ForEachLine([&checker](cli::LineReader::Line line) {
            if (line.text.ends_with('\r')) line.text.remove_suffix(1);
            checker.Check(line.text, line.holdsZeroByte);
        });
    } catch (const std::system_error& error) {
        out.Flush();
        errors.Append(std::string("letra-dni-cli: cannot read standard input: ") +
                      error.code().message() + "\n");
        return 2;
    }
    return Finish(out, errors, checker.AnyInvalid());
}
