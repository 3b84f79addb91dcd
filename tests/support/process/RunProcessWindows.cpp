/*
 * Starts a program on Windows with its standard streams bound to files, then waits for its end and
 * measures it. The constructor turns the UTF-8 arguments into one quoted command line, opens the
 * three files as inheritable handles and creates the process. Wait and the destructor share the
 * process handle and the reaped flag, which decides whether the destructor must still end the
 * child. A failed system call in the constructor throws with the Windows error code.
 */
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <stdexcept>
#include <system_error>

#include "support/process/RunProcess.h"

namespace support {

namespace {

// Call it directly after the failing call, since a later API call may overwrite the thread's last
// error.
[[noreturn]] void ThrowLastError(const char* call) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), call);
}

std::wstring Utf16Of(const std::string& utf8) {
    // The conversion call rejects a length of zero, so without this an empty argument would be
    // reported as bad UTF-8.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length == 0) throw std::invalid_argument("not UTF-8, so not a Windows argument");
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, utf16.data(), length);
    return utf16;
}

// One argument as CommandLineToArgvW and the C runtime read it back: inside quotes, a run of
// backslashes is literal unless a quote follows it, when each one and the quote are escaped.
void AppendQuoted(const std::wstring& argument, std::wstring& commandLine) {
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        commandLine += argument;
        return;
    }
    commandLine += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. For a\"b, the one pending
        // backslash becomes 2 * 1 + 1 = 3 before the quote, giving "a\\\"b".
        commandLine.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        commandLine += c;
        backslashes = 0;
    }
    commandLine.append(2 * backslashes, L'\\');
    commandLine += L'"';
}

// A handle the child inherits; the parent's copy is closed once the child has its own.
class InheritedFile {
public:
    InheritedFile(const std::string& path, DWORD access, DWORD disposition) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        handle_ = CreateFileW(Utf16Of(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Throwing here skips the destructor, so an invalid handle is never closed.
        if (handle_ == INVALID_HANDLE_VALUE) ThrowLastError("CreateFileW");
    }
    ~InheritedFile() { CloseHandle(handle_); }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                           const std::string& stdoutPath, const std::string& stderrPath) {
    std::wstring commandLine;
    for (const std::string& argument : argv) {
        if (!commandLine.empty()) commandLine += L' ';
        AppendQuoted(Utf16Of(argument), commandLine);
    }
    const InheritedFile in(stdinPath, GENERIC_READ, OPEN_EXISTING);
    const InheritedFile out(stdoutPath, GENERIC_WRITE, CREATE_ALWAYS);
    const InheritedFile err(stderrPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Get();
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    PROCESS_INFORMATION started{};
    start_ = std::chrono::steady_clock::now();
    // CreateProcessW may write into the command line, hence the mutable buffer. With no
    // application name given, the first argument names the program.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started))
        ThrowLastError("CreateProcessW");
    CloseHandle(started.hThread);
    process_ = started.hProcess;
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        // Termination is only requested here; the wait makes sure the child has ended before its
        // handle is closed.
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
    }
    CloseHandle(process_);
}

ProcessResult ChildProcess::Wait() {
    // Set before anything can throw, so the destructor then only closes the handle.
    reaped_ = true;
    if (WaitForSingleObject(process_, INFINITE) != WAIT_OBJECT_0)
        ThrowLastError("WaitForSingleObject");
    ProcessResult result;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) ThrowLastError("GetExitCodeProcess");
    // An exception's code, such as 0xC0000005, is no status the program chose.
    result.exitStatus = (code & 0xC0000000) == 0xC0000000 ? -1 : static_cast<int>(code);
    // Memory use is optional: if the query fails, the peak stays 0 and the result is still
    // returned.
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process_, &memory, sizeof memory))
        result.peakMemoryKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
    return result;
}

}  // namespace support
