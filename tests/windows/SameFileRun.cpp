// Runs a program with standard input and standard output on one file, each through a handle
// of its own as a Windows program would open them, and exits with the program's status.
// Standard error is this program's own.
// Usage: same_file_run.exe HOW FILE PROGRAM.exe [ARGUMENT]...
//   append                output through a handle with FILE_APPEND_DATA alone, input from
//                         the start
//   rewrite               output read-write from the start, input from the start
//   append-after-reading  as append, with input already at the file's end
//   folder                FILE is a folder, opened for reading as both
//   closed-output         input from FILE, and no standard output at all
//   closed-errors         input from FILE, output this program's own, and no standard
//                         error at all
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs(
            "usage: same_file_run.exe append|rewrite|append-after-reading|folder|closed-output|"
            "closed-errors FILE PROGRAM.exe [ARGUMENT]...\n",
            stderr);
        return 125;
    }
    const std::wstring how = argv[1];
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Only this flag lets a folder be opened.
    const DWORD flags = how == L"folder" ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
    const HANDLE input =
        CreateFileW(argv[2], GENERIC_READ, shared, &inherited, OPEN_EXISTING, flags, nullptr);
    const DWORD outputAccess = how == L"rewrite"  ? GENERIC_READ | GENERIC_WRITE
                               : how == L"folder" ? GENERIC_READ
                                                  : FILE_APPEND_DATA | SYNCHRONIZE;
    const HANDLE output =
        CreateFileW(argv[2], outputAccess, shared, &inherited, OPEN_EXISTING, flags, nullptr);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "same_file_run.exe: cannot open the file (error %lu)\n",
                     GetLastError());
        return 125;
    }
    if (how == L"append-after-reading") SetFilePointerEx(input, {}, nullptr, FILE_END);

    std::wstring commandLine;
    for (int i = 3; i < argc; ++i)
        commandLine += (i > 3 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = how == L"closed-output"   ? nullptr
                         : how == L"closed-errors" ? GetStdHandle(STD_OUTPUT_HANDLE)
                                                   : output;
    startup.hStdError = how == L"closed-errors" ? nullptr : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "same_file_run.exe: cannot start the program (error %lu)\n",
                     GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
