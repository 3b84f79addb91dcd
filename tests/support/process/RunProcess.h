#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace support {

struct ProcessResult {
    int exitStatus = -1;  // -1 when the process did not exit normally
    long peakMemoryKiB = 0;
    double wallSeconds = 0;  // from its start to its end
};

// A program running in a child process, with its three standard streams connected to the
// given files. Nothing passes through a shell. Every system call is checked: a failure
// throws std::system_error, so no caller ever holds an invalid process id. A child still
// running when its owner goes is killed and reaped, so none outlives a failed test.
//
// The child starts with SIGPIPE at its default action, as from a shell, whatever its owner
// ignores.
//
// On Windows the arguments, in UTF-8, reach the child as the UTF-16 command line that its C
// runtime splits back into the same arguments; one that is not UTF-8 cannot be passed and
// throws std::invalid_argument. A process that ends by an exception, as a crash does, has
// no exit status.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                 const std::string& stdoutPath, const std::string& stderrPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the end of the process; call it once.
    ProcessResult Wait();

#ifndef _WIN32
    // The same with the streams given as open descriptors, such as pipe ends or a terminal,
    // which the child takes as its 0, 1 and 2. The owner still holds them and closes them.
    ChildProcess(const std::vector<std::string>& argv, std::array<int, 3> streams);

    void Signal(int signal) const;
    // The process's id, for reading its state under /proc while it runs.
    pid_t Id() const { return pid_; }

private:
    // Forks and runs `startChild` in the child, which never returns.
    template <class StartChild>
    void Start(const std::vector<std::string>& argv, StartChild startChild);

    pid_t pid_;
#else
private:
    void* process_;  // the process's HANDLE
#endif
    bool reaped_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Runs `argv` to its end (see ChildProcess).
inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                                const std::string& stdoutPath, const std::string& stderrPath) {
    return ChildProcess(argv, stdinPath, stdoutPath, stderrPath).Wait();
}

}  // namespace support
