/*
 * Runs the program once: it readies the standard streams and arguments, parses the command line,
 * and feeds the texts, from the arguments or else from standard input, to the answering object of
 * the chosen mode. Answers gather in one buffer and messages in another, and main flushes both
 * before it returns the status. Failures below travel as exceptions to main, which turns them into
 * a message and status 2; exhausted memory reaches the same Fail through the new handler instead.
 */
#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CheckMode.h"
#include "cli/CommandLine.h"
#include "cli/CompleteMode.h"
#include "cli/LetterMode.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/OutputBuffer.h"
#include "cli/Platform.h"

namespace {

// Begins with a space because Run writes the program's name just before it.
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
    "  --          treat every later argument as a TEXT, even one that begins with --\n"
    "\n"
    "IDs may hold spaces, '.', '-' and '/', lower case and a leading ES.\n"
    "Entity NIFs with key C, D, F, G, J, U or V whose digits begin 00 take a letter.\n"
    "\n"
    "The mode comes before the texts; options may be shortened (--chec). An empty text\n"
    "gives an empty line. An invalid number, or an ID that cannot be completed, gives\n"
    "an empty line and a message on standard error. Standard input is UTF-8, with or\n"
    "without a byte-order mark, or UTF-16 after one (as Windows tools write text).\n"
    "\n"
    "Exit status: 0 if every text was valid or empty, 1 if any was not,\n"
    "2 for a usage error or when input, output or memory failed.\n";

// LETRA_DNI_VERSION must expand to a string literal, as it is joined to its neighbours at compile
// time.
constexpr std::string_view kVersion =
    " (letra-dni) " LETRA_DNI_VERSION
    "\n"
    "Copyright (C) 2026 letra-dni developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// No system call has failed when this is used, so errno holds nothing useful: the stream was
// closed at startup and now leads to the null device. The error is built by hand to read as one
// from the closed descriptor would.
std::system_error BadDescriptor(const char* what) {
    return std::system_error(std::error_code(EBADF, std::generic_category()), what);
}

// Answers the texts given as arguments, or else the lines of standard input; returns
// whether any text was invalid.
template <typename Answers>
bool Answer(Answers& answers, const std::vector<std::string_view>& texts, bool inputClosed,
            cli::OutputBuffer& out, cli::OutputBuffer& errors) {
    // Arguments leave standard input untouched, so a closed one matters only further down.
    if (!texts.empty()) {
        for (const std::string_view text : texts) answers.Answer(text, false);
        return answers.AnyInvalid();
    }
    if (inputClosed) throw BadDescriptor("cannot read standard input");
    // Asked before the first read, because the test compares the current read position with the
    // file's size.
    if (cli::platform::InputIsOutput()) throw std::runtime_error("input file is output file");
    cli::LineReader reader(cli::platform::kStandardInput, [&] {
        out.Flush();
        errors.Flush();
    });
    reader.ForEachLine(answers);
    return answers.AnyInvalid();
}

// Returns the exit status.
int Run(int argc, char** argv, cli::platform::ClosedStreams closed, cli::OutputBuffer& out,
        cli::OutputBuffer& errors, cli::Messages& messages, text::Display display) {
    // Without this test the answers would vanish into the null device and the run could still
    // return 0. It comes before parsing, so --help and --version fail in the same way.
    if (closed.output) throw BadDescriptor("cannot write to standard output");
    const std::optional<cli::CommandLine> line = cli::ParseCommandLine(argc, argv, messages);
    if (!line) return 2;
    if (line->action != cli::CommandLine::Action::Answer) {
        const bool help = line->action == cli::CommandLine::Action::ShowHelp;
        out.Append(help ? "Usage: " : "");
        out.Append(cli::kProgramName);
        out.Append(help ? kUsage : kVersion);
        return 0;
    }

    // Has to use the same condition as Answer, which reads lines exactly when there are no texts.
    const std::string_view placeName = line->texts.empty() ? "line" : "argument";
    bool anyInvalid;
    if (line->mode == cli::Mode::Check) {
        cli::CheckMode answers(out, display);
        anyInvalid = Answer(answers, line->texts, closed.input, out, errors);
    } else if (line->mode == cli::Mode::Complete) {
        cli::CompleteMode answers(out, messages, placeName);
        anyInvalid = Answer(answers, line->texts, closed.input, out, errors);
    } else {
        cli::LetterMode answers(out, messages, placeName);
        anyInvalid = Answer(answers, line->texts, closed.input, out, errors);
    }
    return anyInvalid ? 1 : 0;
}

// Every run that cannot go on ends here: what was reported before goes out, then the
// reason, and the status says the run failed.
int Fail(cli::Messages& messages, cli::OutputBuffer& errors, std::string_view reason) {
    // Fail also runs in main's catch block, where an exception thrown again would leave main and
    // terminate the program without status 2.
    try {
        messages.Report(reason);
        errors.Flush();
    } catch (const std::system_error&) {
        // Standard error failed too: the exit status is all that is left to say it.
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before anything that may open a descriptor: a new one takes the lowest free number, so
    // it could land on 0, 1 or 2 and be used as a standard stream.
    const cli::platform::ClosedStreams closed = cli::platform::OpenClosedStandardStreams();
    const bool errorsOnTerminal = cli::platform::IsTerminal(cli::platform::kStandardError);
    const text::Display display =
        cli::platform::CharsetIsUtf8() ? text::Display::Utf8Terminal : text::Display::AsciiTerminal;
    // In static storage, where they need neither heap nor stack: a run short of memory can
    // still say so.
    static cli::OutputBuffer out(cli::platform::kStandardOutput, "standard output");
    static cli::OutputBuffer errors(cli::platform::kStandardError, "standard error");
    static cli::Messages messages(errors, out, errorsOnTerminal, display);
    // Ends the run from inside operator new, not through std::bad_alloc: with memory short
    // enough, even the exception finds none, and the runtime aborts.
    std::set_new_handler([] { std::_Exit(Fail(messages, errors, "memory exhausted")); });
    // Follows the handler because the Windows version allocates the converted arguments, and
    // precedes Run, which parses whatever argc and argv hold by then.
    cli::platform::UseUtf8Arguments(argc, argv);
    cli::platform::EnlargePipes();
    try {
        const int status = Run(argc, argv, closed, out, errors, messages, display);
        // Flushed inside the try, so that a write that fails only at the very end, on a full disk
        // for example, gives 2 and not the status Run chose.
        out.Flush();
        errors.Flush();
        return status;
    } catch (const std::exception& failure) {
        return Fail(messages, errors, failure.what());
    }
}
