/*
 * Answers a whole input in one mode and returns what came out on each stream, running the line
 * loop over real file descriptors inside the process. RunLines empties three reused temporary
 * files, writes the input to one, and has a LineReader drive a Receiver, which passes the calls on
 * to the mode and decides whether plain lines may go in batches. The mode writes to two buffers,
 * which are flushed before their files are read back. Files and buffers are static and shared by
 * all calls, so one call must end before the next begins.
 */
#include "PlainLinesRun.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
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

// Empty again, for the next run: files are made once, as making them is slow under Wine.
std::FILE* Emptied(std::FILE* file) {
    // Truncating leaves the file's offset where it was, so without the rewind the next run's bytes
    // would land after a gap of zero bytes.
    std::rewind(file);
#ifdef _WIN32
    const bool emptied = _chsize(_fileno(file), 0) == 0;
#else
    const bool emptied = ftruncate(fileno(file), 0) == 0;
#endif
    if (!emptied) throw std::runtime_error("cannot empty a temporary file");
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

// A mode as the line loop sees it, with its batches (counting what they answer) or without.
template <typename Mode>
struct Receiver {
    Mode& mode;
    bool batches;
    std::size_t batchedBytes = 0;

    const char* AnswerPlainLines(const char* begin, const char* end) {
        // Handing back `begin` says that no byte was taken, which leaves every line to the mode's
        // other calls.
        if (!batches) return begin;
        const char* const answered = mode.AnswerPlainLines(begin, end);
        batchedBytes += static_cast<std::size_t>(answered - begin);
        return answered;
    }
    void Answer(std::string_view text, bool holdsZeroByte) { mode.Answer(text, holdsZeroByte); }
    void AddPiece(std::string_view piece) { mode.AddPiece(piece); }
    void AnswerLong(std::string_view piece, bool holdsZeroByte) {
        mode.AnswerLong(piece, holdsZeroByte);
    }
};

template <typename Mode>
bool AnswerAll(Mode& answers, cli::LineReader& reader, bool batches, std::size_t* batchedBytes) {
    Receiver<Mode> receiver{answers, batches};
    reader.ForEachLine(receiver);
    if (batchedBytes) *batchedBytes = receiver.batchedBytes;
    return answers.AnyInvalid();
}

}  // namespace

Answers RunLines(Mode mode, std::string_view input, bool batches, std::size_t* batchedBytes) {
    static const File inFile = TemporaryFile(), outFile = TemporaryFile(),
                      errFile = TemporaryFile();
    std::FILE* const in = Emptied(inFile.get());
    std::FILE* const out = Emptied(outFile.get());
    std::FILE* const err = Emptied(errFile.get());
    // The reader takes its bytes from the descriptor, so input still held in stdio's own buffer
    // would be missed without the flush.
    if (std::fwrite(input.data(), 1, input.size(), in) != input.size() || std::fflush(in) != 0)
        throw std::runtime_error("cannot write the input");
    // Writing left the offset at the end of the input, and the reader starts from wherever the
    // offset stands.
    std::rewind(in);
    // In static storage, as the program's are: too large for the stack.
    static cli::OutputBuffer output(fileno(out), "standard output");
    // Both buffers keep the descriptors of the first call, which stay right because the files are
    // static too.
    static cli::OutputBuffer errors(fileno(err), "standard error");
    cli::Messages messages(errors, output, false, text::Display::AsciiTerminal);
    cli::LineReader reader(fileno(in), [] {});
    Answers answers;
    if (mode == Mode::Letters) {
        cli::LetterMode letters(output, messages, "line");
        answers.anyInvalid = AnswerAll(letters, reader, batches, batchedBytes);
    } else if (mode == Mode::Check) {
        cli::CheckMode check(output, text::Display::AsciiTerminal);
        answers.anyInvalid = AnswerAll(check, reader, batches, batchedBytes);
    } else {
        cli::CompleteMode complete(output, messages, "line");
        answers.anyInvalid = AnswerAll(complete, reader, batches, batchedBytes);
    }
    // Contents sees only what has reached the files, and a buffer not emptied here would carry its
    // bytes into the next run.
    output.Flush();
    errors.Flush();
    answers.out = Contents(out);
    answers.err = Contents(err);
    return answers;
}

}  // namespace clitest
