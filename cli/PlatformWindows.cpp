#include <fcntl.h>
#include <io.h>
// shellapi.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "cli/Platform.h"
#include "text/Utf16.h"

// The standard streams are read and written through their handles, never through the C
// library's text mode: bytes go through unchanged, so output lines end in "\n" and a
// CRLF input line reaches the line reader whole.
namespace cli::platform {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

bool IsOpen(int fd) {
    const HANDLE handle = HandleOf(fd);
    return handle != INVALID_HANDLE_VALUE && handle != reinterpret_cast<HANDLE>(-2);
}

// The messages the POSIX build gives for the same failures.
std::error_code ErrorOf(DWORD failure) {
    switch (failure) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:  // Wine's, for a Unix pipe
            return {EPIPE, std::generic_category()};
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {ENOSPC, std::generic_category()};
        case ERROR_ACCESS_DENIED:
            return {EACCES, std::generic_category()};
        case ERROR_INVALID_HANDLE:
            return {EBADF, std::generic_category()};
        default:
            return {EIO, std::generic_category()};
    }
}

bool IsFolder(HANDLE handle) {
    FILE_STANDARD_INFO file;
    return GetFileInformationByHandleEx(handle, FileStandardInfo, &file, sizeof file) &&
           file.Directory;
}

// A reader that went away ends the run at once and quietly, as SIGPIPE ends it on POSIX,
// with the status that a POSIX shell gives a program that SIGPIPE ended.
std::error_code EndingQuietlyOnBrokenPipe(std::error_code error) {
    constexpr int kEndedBySigpipe = 128 + 13;
    if (error == std::errc::broken_pipe) ::_exit(kEndedBySigpipe);
    return error;
}

std::string Utf8Of(const wchar_t* text) {
    return text::Utf8FromUtf16(std::u16string(text, text + std::wcslen(text)));
}

// Bytes written to a console are read in its code page, which is rarely UTF-8; its own
// characters are UTF-16. Text beyond ASCII reaches OutputBuffer as whole lines and messages
// (Reserve), so a block never ends inside a character; pieces of it are cut before a
// character's first byte.
std::error_code WriteToConsole(HANDLE console, const char* bytes, std::size_t size) {
    constexpr std::size_t kPiece = 4096;
    char16_t wide[kPiece];
    while (size > 0) {
        std::size_t piece = size < kPiece ? size : kPiece;
        while (piece < size && piece > 1 &&
               (static_cast<unsigned char>(bytes[piece]) & 0xC0) == 0x80)
            --piece;
        const auto count = static_cast<DWORD>(text::WriteUtf16({bytes, piece}, wide) - wide);
        for (DWORD done = 0; done < count;) {
            DWORD written = 0;
            // wchar_t is Windows' UTF-16 unit, char16_t's twin.
            if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(wide) + done, count - done,
                               &written, nullptr))
                return ErrorOf(GetLastError());
            done += written;
        }
        bytes += piece;
        size -= piece;
    }
    return {};
}

}  // namespace

void UseUtf8Arguments(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;
    // They live as long as the program.
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    for (int i = 0; i < count; ++i) texts.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

ClosedStreams OpenClosedStandardStreams() {
    bool closed[3] = {};
    for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
        if (IsOpen(fd)) continue;
        closed[fd] = true;
        const int opened =
            ::_open("NUL", (fd == kStandardInput ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
        if (opened < 0 || (opened != fd && ::_dup2(opened, fd) != 0)) ::_exit(2);
        if (opened != fd) ::_close(opened);
    }
    return {closed[kStandardInput], closed[kStandardOutput]};
}

// As cat judges it: whether a stream is appended to (cmd's ">>", a handle with only
// FILE_APPEND_DATA) or written from anywhere else, every answer or message may land where
// input is still to be read. The file's identity and size come from queries that need no
// access right to the file: GetFileInformationByHandle needs more, and fails on the handles
// that Wine makes of inherited Unix descriptors.
bool InputIsOutput() {
    const HANDLE input = HandleOf(kStandardInput);
    FILE_ID_INFO in;
    FILE_STANDARD_INFO file;
    LARGE_INTEGER readAt;
    if (!IsOpen(kStandardInput) || GetFileType(input) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(input, FileIdInfo, &in, sizeof in) ||
        !GetFileInformationByHandleEx(input, FileStandardInfo, &file, sizeof file) ||
        file.Directory || !SetFilePointerEx(input, LARGE_INTEGER{}, &readAt, FILE_CURRENT) ||
        readAt.QuadPart >= file.EndOfFile.QuadPart)
        return false;
    for (const int fd : {kStandardOutput, kStandardError}) {
        FILE_ID_INFO out;
        if (IsOpen(fd) &&
            GetFileInformationByHandleEx(HandleOf(fd), FileIdInfo, &out, sizeof out) &&
            in.VolumeSerialNumber == out.VolumeSerialNumber &&
            std::memcmp(&in.FileId, &out.FileId, sizeof in.FileId) == 0)
            return true;
    }
    return false;
}

// A console, not merely a character device: NUL is one too.
bool IsTerminal(int fd) {
    DWORD mode = 0;
    return IsOpen(fd) && GetFileType(HandleOf(fd)) == FILE_TYPE_CHAR &&
           GetConsoleMode(HandleOf(fd), &mode);
}

// A console is written in UTF-16 (WriteAll), whatever its code page; a file or pipe gets
// UTF-8, the encoding the program reads and Windows' own tools write by default.
bool CharsetIsUtf8() { return true; }

// Windows sizes a pipe's buffer once, when it is made.
void EnlargePipes() {}

ReadResult ReadSome(int fd, char* buffer, std::size_t size) {
    DWORD count = 0;
    const DWORD wanted = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    if (ReadFile(HandleOf(fd), buffer, wanted, &count, nullptr)) return {count, {}};
    const DWORD failure = GetLastError();
    // The writing end of a pipe was closed: the end of the input.
    if (failure == ERROR_BROKEN_PIPE) return {0, {}};
    // Windows refuses the read as a request the device does not support.
    if (IsFolder(HandleOf(fd))) return {0, {EISDIR, std::generic_category()}};
    return {0, ErrorOf(failure)};
}

std::error_code WriteAll(int fd, const char* bytes, std::size_t size) {
    if (IsTerminal(fd)) return WriteToConsole(HandleOf(fd), bytes, size);
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
        if (!WriteFile(HandleOf(fd), bytes, chunk, &written, nullptr))
            return EndingQuietlyOnBrokenPipe(ErrorOf(GetLastError()));
        bytes += written;
        size -= written;
    }
    return {};
}

}  // namespace cli::platform
