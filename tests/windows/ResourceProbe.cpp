// Reads a program's resources as Explorer's Properties sheet and the loader do: its version
// information (the fixed numbers and the English strings) and whether it has a manifest.
// Prints one JSON object. Usage: resource_probe.exe PROGRAM.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// With a length of -1 the size includes the terminating null. "42" gives 3, so the string gets two
// characters and the null lands on its own terminator. A failed call gives 0 and an empty string.
std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Resource strings here are plain words and numbers: no character needs escaping.
std::string Field(const char* name, const std::string& value) {
    return std::string("\"") + name + "\":\"" + value + "\"";
}

std::string Versions(const wchar_t* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    // A program without version information is reported as null, as is one whose block cannot be
    // read.
    if (size == 0) return "\"version\":null";
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) return "\"version\":null";
    std::string out = "\"version\":{";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        char numbers[64];
        // Each 32-bit half holds two numbers, the high word first: 0x00010002 and 0x00030004 print
        // as 1.2.3.4.
        std::snprintf(numbers, sizeof numbers, "%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
                      LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                      LOWORD(fixed->dwFileVersionLS));
        out += Field("Fixed", numbers) + ",";
    }
    for (const wchar_t* name : {L"FileDescription", L"FileVersion", L"ProductName",
                                L"ProductVersion", L"OriginalFilename", L"LegalCopyright"}) {
        // The table's name is the language 0409, US English, followed by the code page 04B0,
        // Unicode. Strings stored under another language are not found, and a name that is not
        // found gets no key.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        if (VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            out += Field(Utf8(name).c_str(), Utf8(value)) + ",";
    }
    out.back() = '}';
    return out;
}

bool HasManifest(const wchar_t* path) {
    // Mapped as data, so none of the program's code runs.
    const HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    const bool found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;
    FreeLibrary(module);
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_probe.exe PROGRAM.exe\n");
        return 2;
    }
    // Versions brings its own key, so only the outer braces and the manifest are added here. A
    // file that cannot be read still prints an object and exits with 0.
    std::printf("{%s,\"manifest\":%s}\n", Versions(argv[1]).c_str(),
                HasManifest(argv[1]) ? "true" : "false");
    return 0;
}
