#include "forms/TButton.h"

#include <emscripten.h>

#include "forms/web/Peers.h"

// A click, or Enter or Space on the focused button, which the browser makes a click.
extern "C" EMSCRIPTEN_KEEPALIVE void formsWebButtonClicked(forms::TButton* button) {
    button->Click();
}

namespace forms {

// Never a submit button: the page has no form to submit.
TButton::TButton(TForm& owner) : TControl(owner, MakeControlPeer(owner, "button")) {
    GetPeer().element.SetAttribute("type", "button");
    GetPeer().element.ListenAsButton(*this);
}

std::string TButton::Caption() const { return GetPeer().element.Text(); }

void TButton::SetCaption(std::string_view caption) { GetPeer().element.SetText(caption); }

}  // namespace forms
