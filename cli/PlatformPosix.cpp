#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "cli/Platform.h"

namespace cli::platform {
namespace {

// Waits until `fd` is ready for `events`; a non-blocking descriptor reports EAGAIN
// instead of waiting by itself.
void WaitFor(int fd, short events) {
    pollfd request{fd, events, 0};
    while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

ClosedStreams OpenClosedStandardStreams() {
    bool closed[3] = {};
    for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            closed[fd] = true;
            // open returns the lowest free number, which is this one.
            if (::open("/dev/null", fd == kStandardInput ? O_RDONLY : O_WRONLY) != fd) _exit(2);
        }
    }
    return {closed[kStandardInput], closed[kStandardOutput]};
}

// As cat judges it: whether a stream is appended to, written from the start or from
// elsewhere, every answer or message may land where input is still to be read.
bool InputIsOutput() {
    struct stat input;
    if (::fstat(kStandardInput, &input) != 0 || !S_ISREG(input.st_mode)) return false;
    const off_t readAt = ::lseek(kStandardInput, 0, SEEK_CUR);
    if (readAt < 0 || readAt >= input.st_size) return false;
    for (const int fd : {kStandardOutput, kStandardError}) {
        struct stat output;
        if (::fstat(fd, &output) == 0 && input.st_dev == output.st_dev &&
            input.st_ino == output.st_ino)
            return true;
    }
    return false;
}

void UseUtf8Arguments(int& /*argc*/, char**& /*argv*/) {}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

// 1 MiB, the most an unprivileged process may ask for by default: BM_CompanionPiped_vs_Cat_10M.
void EnlargePipes() {
#ifdef F_SETPIPE_SZ
    for (const int fd : {kStandardInput, kStandardOutput}) {
        struct stat status;
        if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
            ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    }
#endif
}

bool CharsetIsUtf8() {
    if (!std::setlocale(LC_CTYPE, "")) return false;
    return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

ReadResult ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer, size);
        if (count >= 0) return {static_cast<std::size_t>(count), {}};
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(fd, POLLIN);
        } else if (errno != EINTR) {
            return {0, {errno, std::generic_category()}};
        }
    }
}

std::error_code WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written >= 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(fd, POLLOUT);
        } else if (errno != EINTR) {
            return {errno, std::generic_category()};
        }
    }
    return {};
}

}  // namespace cli::platform
