/*
 * Ties a control object to its native child window. MakeControlPeer creates the window first; the
 * constructor then stores the object in the window and the peer in the form's list, and the
 * destructor undoes both.
 */
#include "forms/TControl.h"

#include <algorithm>
#include <stdexcept>

#include "forms/win32/FormLayout.h"

namespace forms {

std::unique_ptr<TControl::Peer> MakeControlPeer(TForm& owner, const wchar_t* className, DWORD style,
                                                DWORD exStyle) {
    const TForm::Peer& form = owner.GetPeer();
    auto peer = std::make_unique<TControl::Peer>();
    peer->form = &form;
    peer->handle = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                   0, form.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!peer->handle) throw std::runtime_error("cannot create a control");
    // With no font made yet, the control gets one later, when ApplyFont goes through the form's
    // list.
    if (form.font)
        SendMessageW(peer->handle, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), FALSE);
    return peer;
}

TControl::TControl(TForm& owner, std::unique_ptr<Peer> peer)
    : owner_(owner), peer_(std::move(peer)) {
    SetWindowLongPtrW(peer_->handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    owner_.GetPeer().controls.push_back(peer_.get());
}

TControl::~TControl() {
    auto& controls = owner_.GetPeer().controls;
    controls.erase(std::remove(controls.begin(), controls.end(), peer_.get()), controls.end());
    // The handle is already null when the form's window was destroyed first and took this one with
    // it.
    if (peer_->handle) DestroyWindow(peer_->handle);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    peer_->bounds = {left, top, width, height};
    PlaceControl(*peer_);
}

}  // namespace forms
