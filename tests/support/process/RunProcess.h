#pragma once

#include <sys/types.h>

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
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                 const std::string& stdoutPath, const std::string& stderrPath);
    // The same with the streams given as open descriptors, such as pipe ends or a terminal,
    // which the child takes as its 0, 1 and 2. The owner still holds them and closes them.
    ChildProcess(const std::vector<std::string>& argv, std::array<int, 3> streams);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const;
    // The process's id, for reading its state under /proc while it runs.
    pid_t Id() const { return pid_; }
    // Waits for the end of the process; call it once.
    ProcessResult Wait();

private:
    // Forks and runs `startChild` in the child, which never returns.
    template <class StartChild>
    void Start(const std::vector<std::string>& argv, StartChild startChild);

    pid_t pid_;
    bool reaped_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Runs `argv` to its end (see ChildProcess).
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                         const std::string& stdoutPath, const std::string& stderrPath);

}  // namespace support
