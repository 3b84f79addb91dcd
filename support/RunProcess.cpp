#include "support/RunProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace support {

namespace {

[[noreturn]] void ThrowLastError(const char* call) {
    throw std::system_error(errno, std::generic_category(), call);
}

// Only what is safe between fork and exec: no allocation, no exit handlers.
[[noreturn]] void ExecChild(char* const args[], const char* in, const char* out, const char* err) {
    const int inFd = open(in, O_RDONLY);
    const int outFd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (inFd < 0 || outFd < 0 || errFd < 0 || dup2(inFd, STDIN_FILENO) < 0 ||
        dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0)
        _exit(126);
    execvp(args[0], args);
    _exit(127);
}

// wait4 is retried when a signal interrupts it, and only then.
pid_t WaitForChild(pid_t pid, int& status, rusage& usage) {
    pid_t done;
    while ((done = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    return done;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                           const std::string& stdoutPath, const std::string& stderrPath) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    start_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ < 0) ThrowLastError("fork");
    if (pid_ == 0) ExecChild(args.data(), stdinPath.c_str(), stdoutPath.c_str(), stderrPath.c_str());
}

ChildProcess::~ChildProcess() {
    if (reaped_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    WaitForChild(pid_, status, usage);
}

void ChildProcess::Signal(int signal) const {
    if (kill(pid_, signal) < 0) ThrowLastError("kill");
}

ProcessResult ChildProcess::Wait() {
    int status = 0;
    rusage usage{};
    const pid_t done = WaitForChild(pid_, status, usage);
    // Whatever wait4 said, the id is no longer one to signal: the child is reaped, or was
    // never ours to reap (ECHILD), and its number may already name another process.
    reaped_ = true;
    if (done < 0) ThrowLastError("wait4");
    ProcessResult result;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // A child that calls exit(3) gives 3; one ended by SIGKILL has no exit code and gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux reports ru_maxrss in KiB, so it needs no conversion there.
    result.peakMemoryKiB = usage.ru_maxrss;
    return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                         const std::string& stdoutPath, const std::string& stderrPath) {
    return ChildProcess(argv, stdinPath, stdoutPath, stderrPath).Wait();
}

}  // namespace support
