// The companion with standard streams that the test holds open: a pipe written a bit at a
// time, a non-blocking pipe, a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/process/RunProcess.h"

namespace {

// Fails the test, rather than hanging it, when an answer does not arrive in this time.
constexpr auto kGenerousWait = std::chrono::seconds(20);

// One run of the companion. Its standard input is a pipe the test writes to, or a file
// when `inputFile` is given; its output and errors go to one pipe or one terminal.
class LiveCompanion {
public:
    struct Setup {
        bool nonBlockingInput = false;
        bool onTerminal = false;  // output and errors on a terminal, as in a shell
        const char* inputFile = nullptr;
        bool nonBlockingOutput = false;
        int outputPipeSize = 0;  // the system's default when 0
    };

    explicit LiveCompanion(Setup setup) {
        // Every descriptor is closed on exec but the three the companion gets: it must
        // see the end of its input when the test closes the pipe.
        int input[2] = {-1, -1};
        if (setup.inputFile) {
            input[0] = open(setup.inputFile, O_RDONLY | O_CLOEXEC);
            EXPECT_GE(input[0], 0);
        } else {
            EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        }
        int output[2];
        if (setup.onTerminal) {
            EXPECT_EQ(openpty(&output[0], &output[1], nullptr, nullptr, nullptr), 0);
            for (const int fd : output) EXPECT_EQ(fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
        } else {
            EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        }
        if (setup.nonBlockingInput) {
            EXPECT_EQ(fcntl(input[0], F_SETFL, O_NONBLOCK), 0);
        }
        if (setup.nonBlockingOutput) {
            EXPECT_EQ(fcntl(output[1], F_SETFL, O_NONBLOCK), 0);
        }
        if (setup.outputPipeSize > 0) {
            EXPECT_GE(fcntl(output[1], F_SETPIPE_SZ, setup.outputPipeSize), 0);
        }
        // A companion that ended early must fail the test, not kill it.
        previousPipeHandler_ = signal(SIGPIPE, SIG_IGN);
        companion_.emplace(std::vector<std::string>{LETRA_DNI_CLI_PATH},
                           std::array{input[0], output[1], output[1]});
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }
    ~LiveCompanion() {
        CloseInput();
        close(output_);
        companion_.reset();
        signal(SIGPIPE, previousPipeHandler_);
    }

    void Write(const std::string& bytes) {
        ASSERT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // What arrives on the output until `size` bytes did, the output ended, or the wait ran out.
    std::string Read(std::size_t size) {
        std::string arrived;
        const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
        while (arrived.size() < size && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char bytes[4096];
            const ssize_t count = read(output_, bytes, sizeof bytes);
            if (count <= 0) break;  // a terminal reports EIO once the program has ended
            arrived.append(bytes, static_cast<std::size_t>(count));
        }
        return arrived;
    }

    int Wait() { return companion_->Wait().exitStatus; }

private:
    sighandler_t previousPipeHandler_ = SIG_DFL;
    std::optional<support::ChildProcess> companion_;
    int input_ = -1;
    int output_ = -1;
};

// Standard error is a pipe here, not a terminal: a message, too, goes out before the
// program waits for more input.
TEST(LiveStreams, AnswersEachLineBeforeTheInputEnds) {
    LiveCompanion companion({});
    companion.Write("1\n");
    EXPECT_EQ(companion.Read(2), "R\n") << "the answer waited for more input";
    companion.Write("2\n");
    EXPECT_EQ(companion.Read(2), "W\n");
    companion.Write("x\n");
    const std::string answer = "\nletra-dni-cli: line 3: 'x' is not a valid integer value\n";
    EXPECT_EQ(companion.Read(answer.size()), answer) << "the message waited for more input";
    companion.CloseInput();
    EXPECT_EQ(companion.Wait(), 1);
}

TEST(LiveStreams, WaitsForNonBlockingInput) {
    LiveCompanion companion({.nonBlockingInput = true});
    usleep(200'000);  // the program finds no input yet
    companion.Write("1\n");
    EXPECT_EQ(companion.Read(2), "R\n");
    companion.CloseInput();
    EXPECT_EQ(companion.Read(1), "");
    EXPECT_EQ(companion.Wait(), 0);
}

std::string TemporaryPath() {
    char path[] = "/tmp/letra-dni-cli-live-XXXXXX";
    const int file = mkstemp(path);
    EXPECT_GE(file, 0);
    close(file);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Output to a small non-blocking pipe read slowly: a write finds the pipe full (EAGAIN) or
// takes only part of the buffer. The companion waits for room and goes on from where the
// write stopped: what arrives is what it writes to a file.
TEST(LiveStreams, WaitsForRoomOnASlowNonBlockingOutput) {
    std::string numbers;
    for (int number = 0; number < 200'000; ++number) numbers += std::to_string(number) + "\n";
    const std::string input = TemporaryPath(), written = TemporaryPath();
    WriteFile(input, numbers);
    ASSERT_EQ(support::RunProcess({LETRA_DNI_CLI_PATH}, input, written, "/dev/null").exitStatus, 0);
    const std::string expected = ReadFile(written);

    LiveCompanion companion(
        {.inputFile = input.c_str(), .nonBlockingOutput = true, .outputPipeSize = 4096});
    std::string arrived;
    for (std::string piece; !(piece = companion.Read(1)).empty(); arrived += piece) {
        usleep(500);
    }
    EXPECT_EQ(arrived.size(), expected.size());
    EXPECT_TRUE(arrived == expected) << "the output differs from what a file gets";
    EXPECT_EQ(companion.Wait(), 0);
    unlink(input.c_str());
    unlink(written.c_str());
}

// Messages are written beside the output when standard error is a terminal, whatever
// standard output is. Here standard output is a small pipe that the test leaves full: the
// message of the first line shows on the terminal all the same.
TEST(LiveStreams, MessagesGoOutAtOnceWhenOnlyStandardErrorIsATerminal) {
    std::string lines = "x\n";
    for (int line = 0; line < 10'000; ++line) lines += "1\n";
    const std::string input = TemporaryPath();
    WriteFile(input, lines);
    const int inputFd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inputFd, 0);
    int output[2], terminal[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_GE(fcntl(output[1], F_SETPIPE_SZ, 4096), 0);
    ASSERT_EQ(openpty(&terminal[0], &terminal[1], nullptr, nullptr, nullptr), 0);
    for (const int fd : terminal) ASSERT_EQ(fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
    std::optional<support::ChildProcess> companion;
    companion.emplace(std::vector<std::string>{LETRA_DNI_CLI_PATH},
                      std::array{inputFd, output[1], terminal[1]});
    close(inputFd);
    close(output[1]);
    close(terminal[1]);

    const std::string message = "letra-dni-cli: line 1: 'x' is not a valid integer value\r\n";
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    while (shown.size() < message.size() && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char bytes[256];
        const ssize_t count = read(terminal[0], bytes, sizeof bytes);
        if (count <= 0) break;
        shown.append(bytes, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(shown, message) << "the message waited for the output";

    std::size_t outputSize = 0;
    char bytes[4096];
    for (ssize_t count; (count = read(output[0], bytes, sizeof bytes)) > 0;) outputSize += count;
    EXPECT_EQ(outputSize, 1 + 2 * 10'000u);
    EXPECT_EQ(companion->Wait().exitStatus, 1);
    close(output[0]);
    close(terminal[0]);
    unlink(input.c_str());
}

// On a terminal, each message shows right after the answers to the lines before its own.
TEST(LiveStreams, MessagesStayNextToTheirLinesOnATerminal) {
    char path[] = "/tmp/letra-dni-cli-live-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const std::string input = "12345678\n12a\n\n5\nx\n";
    ASSERT_EQ(write(file, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(file);

    LiveCompanion companion({.onTerminal = true, .inputFile = path});
    // The terminal turns each "\n" into "\r\n".
    const std::string expected =
        "Z\r\n"
        "letra-dni-cli: line 2: '12a' is not a valid integer value\r\n"
        "\r\n"
        "\r\n"
        "M\r\n"
        "letra-dni-cli: line 5: 'x' is not a valid integer value\r\n"
        "\r\n";
    EXPECT_EQ(companion.Read(expected.size() + 1), expected);
    EXPECT_EQ(companion.Wait(), 1);
    unlink(path);
}

}  // namespace
