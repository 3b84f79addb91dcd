// The installer's two custom actions for the folders above the install folder. Windows
// Installer creates every missing folder of a chosen INSTALLDIR, but removes on uninstall
// only the folders its Directory table names, so that `C:\New\Deeper\letra-dni` left
// `C:\New\Deeper` and `C:\New` behind. The first action lists, before anything is
// installed, the folders above INSTALLDIR that do not exist yet, which the package then
// keeps in the registry; the second removes them, nearest first, when they are empty after
// the uninstall. A folder that was there before the install is never listed, so the user's
// own folders stay, empty or not.
//
// Only Windows' own calls, on fixed buffers of the longest path, and no C runtime: linked in
// statically, the C++ library would make this DLL, and so the installer, 180 KB larger,
// and the C runtime's start-up 9 KB.
// msi.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <msi.h>
#include <msiquery.h>
// clang-format on

namespace {

// No Windows path holds it, so the list needs no escaping.
constexpr wchar_t kSeparator = L'|';
constexpr DWORD kLongestPath = 32768;

// The property's value, or an empty text when it is unset or too long for `value`.
void ReadProperty(MSIHANDLE session, const wchar_t* name, wchar_t* value, DWORD size) {
    if (MsiGetPropertyW(session, name, value, &size) != ERROR_SUCCESS) value[0] = L'\0';
}

// Cuts `path` to its parent folder: "C:\a\b\" and "C:\a\b" both become "C:\a"; a path
// with no folder above it becomes empty.
void CutToParent(wchar_t* path) {
    int length = lstrlenW(path);
    while (length > 0 && (path[length - 1] == L'\\' || path[length - 1] == L'/')) --length;
    while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') --length;
    while (length > 0 && (path[length - 1] == L'\\' || path[length - 1] == L'/')) --length;
    path[length] = L'\0';
}

bool Exists(const wchar_t* folder) { return GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES; }

wchar_t folder[kLongestPath];
wchar_t made[kLongestPath];

}  // namespace

// With no C runtime, the DLL's entry point is this one, which has nothing to set up.
extern "C" BOOL WINAPI DllEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// INSTALLDIR's missing folders above it, nearest first, into MADEFOLDERS. A drive's root
// always exists, so the walk ends there at the latest.
extern "C" __declspec(dllexport) UINT __stdcall ListFoldersToMake(MSIHANDLE session) {
    ReadProperty(session, L"INSTALLDIR", folder, kLongestPath);
    made[0] = L'\0';
    int length = 0;
    for (CutToParent(folder); folder[0] != L'\0' && !Exists(folder); CutToParent(folder)) {
        const int characters = lstrlenW(folder);
        // A separator, the folder and the terminating zero.
        if (length + 1 + characters + 1 > static_cast<int>(kLongestPath)) break;
        if (length > 0) made[length++] = kSeparator;
        lstrcpyW(made + length, folder);
        length += characters;
    }
    MsiSetPropertyW(session, L"MADEFOLDERS", made);
    return ERROR_SUCCESS;
}

// RemoveDirectory removes a folder only when it is empty: one that the user has filled
// since stays, and so do the folders above it.
extern "C" __declspec(dllexport) UINT __stdcall RemoveMadeFolders(MSIHANDLE session) {
    ReadProperty(session, L"MADEFOLDERS", made, kLongestPath);
    for (wchar_t* start = made; *start != L'\0';) {
        wchar_t* end = start;
        while (*end != L'\0' && *end != kSeparator) ++end;
        const bool last = *end == L'\0';
        *end = L'\0';
        if (!RemoveDirectoryW(start) || last) break;
        start = end + 1;
    }
    return ERROR_SUCCESS;
}
