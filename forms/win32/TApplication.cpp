#include "forms/TApplication.h"

// commctrl.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <string>

#include "forms/ApplicationTitle.h"
#include "forms/win32/FormKeys.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Win32Text.h"

namespace forms {
namespace {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : peer_(std::make_unique<Peer>()) {
    Application = this;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

TApplication::~TApplication() {
    // Their windows' last messages still go through Application.
    forms_.clear();
    Application = nullptr;
}

// The icon comes with the forms' window class, from the MAINICON resource.
void TApplication::Initialize() {
    title_ = TitleFromExecutablePath(ToUtf8(ExecutablePath()), '\\', LowerCase);
}

int TApplication::Run() {
    if (forms_.empty()) return 0;
    forms_.front()->GetPeer().isMainForm = true;
    forms_.front()->Show();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (HandleFormKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace forms
