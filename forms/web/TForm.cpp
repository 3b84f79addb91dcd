#include "forms/TForm.h"

#include <string>

#include "forms/web/Peers.h"

namespace forms {

// Hidden until shown, so that the page never shows a form half built.
TForm::TForm() : peer_(std::make_unique<Peer>()) {
    peer_->element.SetAttribute("class", "forms-form");
    peer_->element.SetStyle("display", "none");
    peer_->caption.SetAttribute("class", "forms-caption");
}

TForm::~TForm() = default;

// The page is the window: its title is the caption, and so is its heading.
void TForm::SetCaption(std::string_view caption) {
    dom::SetDocumentTitle(caption);
    peer_->caption.SetText(caption);
}

// The page stands where a window would; the position on the screen does not apply.
void TForm::SetBounds(int /*left*/, int /*top*/, int clientWidth, int clientHeight) {
    peer_->element.SetBounds(0, 0, clientWidth, clientHeight);
    peer_->clientWidth = clientWidth;
    peer_->element.ScaleAsForm(peer_->clientWidth, peer_->fontPixels);
}

void TForm::SetFont(std::initializer_list<std::string_view> families, int pixelSize) {
    std::string list;
    for (std::string_view family : families) {
        if (!list.empty()) list += ", ";
        // Generic families are keywords; named ones are quoted.
        list += family == "sans-serif" ? std::string(family) : '"' + std::string(family) + '"';
    }
    peer_->element.SetStyle("font-family", list);
    peer_->element.SetFontSize(pixelSize);
    peer_->fontPixels = pixelSize;
    peer_->element.ScaleAsForm(peer_->clientWidth, peer_->fontPixels);
}

// Focus starts in the first control of the tab order, as when a window is first activated.
void TForm::Show() {
    peer_->element.SetStyle("display", "block");
    const std::vector<TControl*> chain = TabChain();
    if (!chain.empty()) chain.front()->GetPeer().element.Focus();
}

// Tab follows the page's order, which becomes the tab order; any control in it takes the
// focus, a label too.
void TForm::ChainTabOrder() {
    const std::vector<TControl*> chain = TabChain();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        dom::Element& element = chain[i]->GetPeer().element;
        element.SetAttribute("tabindex", "0");
        if (i > 0) element.PlaceAfter(chain[i - 1]->GetPeer().element);
    }
}

}  // namespace forms
