#pragma once

#include <cstddef>
#include <system_error>

// Everything the companion asks of the operating system, so that each system has its own
// source file beside this header.
namespace cli::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

struct ClosedStreams {
    bool input = false;
    bool output = false;
};
// Opens any of the three standard streams that is closed on the null device, so that no
// file the program opens later takes its number, and says which of input and output were
// closed: reading or writing them is then a failure. Messages have nowhere else to go.
ClosedStreams OpenClosedStandardStreams();

// True when standard input is the same regular file as standard output or standard error
// and some of it is still to be read, however that stream was opened: the program could
// read its own answers or messages back, forever.
bool InputIsOutput();

// Points argv at the command-line arguments in UTF-8. POSIX passes them as they were
// given; Windows' C library passes them in the ANSI code page, where a character the page
// lacks becomes a look-alike ("１" becomes "1") or "?".
void UseUtf8Arguments(int& argc, char**& argv);

bool IsTerminal(int fd);

// Asks for a larger buffer on standard input and output where they are pipes, so that a
// read or a write moves a whole block of the companion's, not the system's default. A
// refusal changes nothing but speed.
void EnlargePipes();

// True when text shown to the user may hold UTF-8 (on POSIX, when the locale's character set
// is UTF-8); else it keeps to ASCII.
bool CharsetIsUtf8();

// Whether a Ctrl+Z (0x1A) as the very last byte of the input ends it rather than being read,
// as Windows' C runtime reads a text file: "copy a+b c" and "copy con" end files with one.
#ifdef _WIN32
inline constexpr bool kFinalCtrlZEndsInput = true;
#else
inline constexpr bool kFinalCtrlZEndsInput = false;
#endif

struct ReadResult {
    std::size_t count;  // 0 at the end of the input
    std::error_code error;
};
// Reads up to `size` bytes, waiting for input when the descriptor is non-blocking.
ReadResult ReadSome(int fd, char* buffer, std::size_t size);

// Writes all of `size` bytes, waiting for room when the descriptor is non-blocking.
// Returns the error of the first failed write, or no error.
std::error_code WriteAll(int fd, const char* bytes, std::size_t size);

}  // namespace cli::platform
