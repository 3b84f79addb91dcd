#include "PlainLinesRun.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "cli/CheckMode.h"
#include "cli/CompleteMode.h"
#include "cli/LetterMode.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/OutputBuffer.h"

namespace clitest {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// In memory where the system allows, so that the fuzz target runs more inputs a second.
File TemporaryFile() {
#ifdef __linux__
    const int fd = memfd_create("plain-lines", 0);
    File file(fd >= 0 ? fdopen(fd, "w+b") : nullptr, &std::fclose);
#else
    File file(std::tmpfile(), &std::fclose);
#endif
    if (!file) throw std::runtime_error("no temporary file");
    return file;
}

std::string Contents(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char block[4096];
    while (const std::size_t count = std::fread(block, 1, sizeof block, file))
        bytes.append(block, count);
    return bytes;
}

// A mode with its batches turned away: every line goes to its own code.
template <typename Mode>
struct LineByLine {
    Mode& mode;
    const char* AnswerPlainLines(const char* begin, const char* /*end*/) { return begin; }
    void Answer(std::string_view text, bool holdsZeroByte) { mode.Answer(text, holdsZeroByte); }
    void AddPiece(std::string_view piece) { mode.AddPiece(piece); }
    void AnswerLong(std::string_view piece, bool holdsZeroByte) {
        mode.AnswerLong(piece, holdsZeroByte);
    }
};

template <typename ModeAnswers>
bool AnswerAll(ModeAnswers& answers, cli::LineReader& reader, bool batches) {
    if (batches) {
        reader.ForEachLine(answers);
    } else {
        LineByLine<ModeAnswers> lineByLine{answers};
        reader.ForEachLine(lineByLine);
    }
    return answers.AnyInvalid();
}

}  // namespace

Answers RunLines(Mode mode, std::string_view input, bool batches) {
    const File in = TemporaryFile(), out = TemporaryFile(), err = TemporaryFile();
    if (std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() ||
        std::fflush(in.get()) != 0)
        throw std::runtime_error("cannot write the input");
    std::rewind(in.get());
    // Static-sized, as the program's are: kept off the stack.
    auto output = std::make_unique<cli::OutputBuffer>(fileno(out.get()), "standard output");
    auto errors = std::make_unique<cli::OutputBuffer>(fileno(err.get()), "standard error");
    cli::Messages messages(*errors, *output, false, text::Display::AsciiTerminal);
    cli::LineReader reader(fileno(in.get()), [] {});
    Answers answers;
    if (mode == Mode::Letters) {
        cli::LetterMode letters(*output, messages, "line");
        answers.anyInvalid = AnswerAll(letters, reader, batches);
    } else if (mode == Mode::Check) {
        cli::CheckMode check(*output, text::Display::AsciiTerminal);
        answers.anyInvalid = AnswerAll(check, reader, batches);
    } else {
        cli::CompleteMode complete(*output, messages, "line");
        answers.anyInvalid = AnswerAll(complete, reader, batches);
    }
    output->Flush();
    errors->Flush();
    answers.out = Contents(out.get());
    answers.err = Contents(err.get());
    return answers;
}

}  // namespace clitest
