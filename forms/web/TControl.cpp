/*
 * Holds a control's peer and passes the bounds it is given straight on to the peer's page element.
 */
#include "forms/TControl.h"

#include "forms/web/Peers.h"

namespace forms {

TControl::TControl(TForm& owner, std::unique_ptr<Peer> peer)
    : owner_(owner), peer_(std::move(peer)) {}

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
    peer_->element.SetBounds(left, top, width, height);
}

}  // namespace forms
