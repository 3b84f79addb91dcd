#include "forms/TForm.h"

#include <string>

#include "forms/web/Peers.h"

extern "C" void forms_fit_to_narrow_screens(int form, int width);

namespace forms {

// Hidden until shown, so that the page never shows a form half built.
TForm::TForm() : peer_(new Peer{dom::Element("div")}) {
    peer_->element.SetAttribute("class", "forms-form");
    peer_->element.SetStyle("display", "none");
}

TForm::~TForm() = default;

// The page is the window: its title is the caption.
void TForm::SetCaption(std::string_view caption) { dom::SetDocumentTitle(caption); }

// The page stands where a window would; the position on the screen does not apply.
void TForm::SetBounds(int /*left*/, int /*top*/, int clientWidth, int clientHeight) {
    peer_->element.SetStyle("width", std::to_string(clientWidth) + "px");
    peer_->element.SetStyle("height", std::to_string(clientHeight) + "px");
    forms_fit_to_narrow_screens(peer_->element.Handle(), clientWidth);
}

void TForm::SetFont(std::initializer_list<std::string_view> families, int pixelSize) {
    std::string list;
    for (std::string_view family : families) {
        if (!list.empty()) list += ", ";
        // Generic families are keywords; named ones are quoted.
        list += family == "sans-serif" ? std::string(family) : '"' + std::string(family) + '"';
    }
    peer_->element.SetStyle("font-family", list);
    peer_->element.SetStyle("font-size", std::to_string(pixelSize) + "px");
}

// Focus starts in the first control of the tab order, as when a window is first activated.
void TForm::Show() {
    peer_->element.SetStyle("display", "block");
    const std::vector<TControl*> chain = TabChain();
    if (!chain.empty()) chain.front()->GetPeer().element.Focus();
}

// Tab follows the tab order rather than the order the elements were made in.
void TForm::ChainTabOrder() {
    for (TControl* control : TabChain())
        control->GetPeer().element.SetAttribute("tabindex",
                                                std::to_string(control->TabOrder() + 1));
}

}  // namespace forms
