/*
 * Runs small real programs through support::RunProcess and support::ChildProcess and checks what
 * they report and leave behind. Results come back through exit statuses, scratch files, pipes and
 * FIFOs. Some tests change how this whole process handles a signal, which its children inherit, so
 * they put the former setting back before they end. The programs used, such as sh, grep and sleep,
 * must be on the PATH, and one test reads /proc.
 */
#include "support/process/RunProcess.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "support/process/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own.
class RunProcessTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay declared before dir_, whose initializer reads it; members are built in declaration
    // order.
    const support::ScratchFolder folder_{"run-process-test"};
    const fs::path dir_ = folder_.Path();
};

struct ExitCase {
    const char* name;
    std::vector<std::string> argv;
    int exitStatus;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ExitCase& exitCase, std::ostream* out) { *out << exitCase.name; }

class RunProcessExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunProcessExitTest, ReportsHowTheProgramEnded) {
    const auto result = support::RunProcess(GetParam().argv, "/dev/null", "/dev/null", "/dev/null");
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RunProcessExitTest,
    ::testing::Values(ExitCase{"Success", {"true"}, 0}, ExitCase{"Failure", {"false"}, 1},
                      ExitCase{"OtherStatus", {"sh", "-c", "exit 3"}, 3},
                      // Killed by a signal: no exit status at all.
                      ExitCase{"KilledBySignal", {"sh", "-c", "kill -KILL $$"}, -1},
                      // Found nowhere on the PATH.
                      ExitCase{"NotFound", {"no-such-program-anywhere"}, 127}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(RunProcessTest, ConnectsTheThreeStreamsToTheGivenFiles) {
    std::ofstream(Path("in")) << "from the input file\n";
    const auto result = support::RunProcess({"sh", "-c", "cat; echo to-error >&2"}, Path("in"),
                                            Path("out"), Path("err"));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(Read(Path("out")), "from the input file\n");
    EXPECT_EQ(Read(Path("err")), "to-error\n");
}

// The file that touch would create shows whether the program ran at all. Status 126 tells this
// failure from 127, a program that was not found.
TEST_F(RunProcessTest, AnInputThatCannotBeOpenedStopsTheChildBeforeTheProgram) {
    const auto result =
        support::RunProcess({"touch", Path("ran")}, Path("missing"), "/dev/null", "/dev/null");
    EXPECT_EQ(result.exitStatus, 126);
    EXPECT_FALSE(fs::exists(Path("ran")));
}

// The streams can be descriptors the owner holds, such as the ends of pipes.
TEST_F(RunProcessTest, ConnectsTheThreeStreamsToGivenDescriptors) {
    int input[2], output[2];
    // Close-on-exec keeps the spare pipe ends out of the program, which should hold only its three
    // standard streams.
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    support::ChildProcess child({"sh", "-c", "read line; echo \"[$line]\"; echo e >&2"},
                                {input[0], output[1], output[1]});
    // The child has its own copies of these ends, so the parent gives up the ones it does not use.
    close(input[0]);
    close(output[1]);
    ASSERT_EQ(write(input[1], "in\n", 3), 3);
    close(input[1]);
    // Waiting first means both lines are already in the pipe, so a single read collects them. They
    // are far too short to fill it and block the child.
    EXPECT_EQ(child.Wait().exitStatus, 0);
    char arrived[16] = {};
    EXPECT_EQ(std::string(arrived, read(output[0], arrived, sizeof arrived)), "[in]\ne\n");
    close(output[0]);
}

// Whatever its owner ignores, the program meets a closed pipe as it would from a shell.
TEST_F(RunProcessTest, TheChildStartsWithSigpipeAtItsDefault) {
    // An ignored signal stays ignored across exec, so without a reset in the child grep would
    // start with SIGPIPE ignored.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    const auto result = support::RunProcess({"grep", "SigIgn", "/proc/self/status"}, "/dev/null",
                                            Path("status"), "/dev/null");
    // Restored before the assertions, since a failed ASSERT leaves the test at once.
    signal(SIGPIPE, previous);
    ASSERT_EQ(result.exitStatus, 0);
    const std::string line = Read(Path("status"));
    // SigIgn is a hexadecimal mask in which signal n has bit n-1. SIGPIPE is 13 on Linux, so an
    // ignored one would show as 1000.
    const unsigned long long ignored = std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0U) << line;
}

// The sleep is long enough that the signal, not a normal end, must finish the child; a sleep that
// ran out would give status 0.
TEST_F(RunProcessTest, ASignalledChildEndsWithoutExitStatus) {
    support::ChildProcess child({"sleep", "100"}, "/dev/null", "/dev/null", "/dev/null");
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait().exitStatus, -1);
}

// The shell writes its own id and then execs sleep, which keeps that id. Opening the FIFO to read
// waits for the writer, and extraction stops at the newline, so the test need not wait for sleep
// to close its end.
TEST_F(RunProcessTest, TheIdIsTheChildsOwn) {
    ASSERT_EQ(mkfifo(Path("pid").c_str(), 0600), 0);
    support::ChildProcess child({"sh", "-c", "echo $$; exec sleep 100"}, "/dev/null", Path("pid"),
                                "/dev/null");
    pid_t pid = 0;
    std::ifstream(Path("pid")) >> pid;
    EXPECT_EQ(child.Id(), pid);
}

// Its owner gone, a child still running is killed and reaped, not left behind.
TEST_F(RunProcessTest, AChildThatOutlivesItsOwnerIsKilledAndReaped) {
    ASSERT_EQ(mkfifo(Path("pid").c_str(), 0600), 0);
    pid_t pid = 0;
    {
        support::ChildProcess child({"sh", "-c", "echo $$; exec sleep 100"}, "/dev/null",
                                    Path("pid"), "/dev/null");
        std::ifstream(Path("pid")) >> pid;  // opening waits for the child's end of the pipe
        // An id of 0 would make the kill below address this test's own process group and succeed
        // for the wrong reason.
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, 0), 0);
    }
    // Signal 0 delivers nothing and only asks whether the process exists. A killed child that
    // nobody has waited for still exists as a zombie, so ESRCH shows it was reaped as well.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// When children are reaped by the system (SIGCHLD ignored), waiting fails with ECHILD:
// that is reported, not waited on forever.
TEST_F(RunProcessTest, AChildThatCannotBeWaitedForIsReported) {
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &previous), 0);
    EXPECT_THAT([] { support::RunProcess({"true"}, "/dev/null", "/dev/null", "/dev/null"); },
                ::testing::Throws<std::system_error>(::testing::Property(
                    &std::system_error::code, std::make_error_code(std::errc::no_child_process))));
    // Left ignored, SIGCHLD would cost later tests in this process their children's exit statuses.
    sigaction(SIGCHLD, &previous, nullptr);
}

}  // namespace
