#include "support/process/RunProcess.h"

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
[[noreturn]] void ExecWithStreams(char* const args[], int in, int out, int err) {
    if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
        signal(SIGPIPE, SIG_DFL) == SIG_ERR)
        _exit(126);
    execvp(args[0], args);
    _exit(127);
}

[[noreturn]] void ExecChild(char* const args[], const char* in, const char* out, const char* err) {
    ExecWithStreams(args, open(in, O_RDONLY), open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600),
                    open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600));
}

// wait4 is retried when a signal interrupts it, and only then.
pid_t WaitForChild(pid_t pid, int& status, rusage& usage) {
    pid_t done;
    while ((done = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    return done;
}

}  // namespace

template <class StartChild>
void ChildProcess::Start(const std::vector<std::string>& argv, StartChild startChild) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    start_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ < 0) ThrowLastError("fork");
    if (pid_ == 0) startChild(args.data());
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                           const std::string& stdoutPath, const std::string& stderrPath) {
    Start(argv, [&](char* const args[]) {
        ExecChild(args, stdinPath.c_str(), stdoutPath.c_str(), stderrPath.c_str());
    });
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, std::array<int, 3> streams) {
    Start(argv,
          [&](char* const args[]) { ExecWithStreams(args, streams[0], streams[1], streams[2]); });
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
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakMemoryKiB = usage.ru_maxrss;
    return result;
}

}  // namespace support
