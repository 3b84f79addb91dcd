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

TEST(LiveStreams, AnswersEachLineBeforeTheInputEnds) {
    LiveCompanion companion({});
    companion.Write("1\n");
    EXPECT_EQ(companion.Read(2), "R\n") << "the answer waited for more input";
    companion.Write("2\n");
    EXPECT_EQ(companion.Read(2), "W\n");
    companion.CloseInput();
    EXPECT_EQ(companion.Wait(), 0);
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
