#include "forms/TButton.h"

#include <emscripten.h>

#include "forms/TApplication.h"
#include "forms/web/Peers.h"

extern "C" void forms_listen_to_button(int element, forms::TButton* button);

// A click, or Enter or Space on the focused button, which the browser makes a click.
extern "C" EMSCRIPTEN_KEEPALIVE void formsWebButtonClicked(forms::TButton* button) {
    // An error has been shown by then; the click is over either way.
    if (button->OnClick) (void)forms::Application->Dispatch([button] { button->OnClick(button); });
}

namespace forms {

// Never a submit button: the page has no form to submit.
TButton::TButton(TForm& owner) : TControl(owner, MakeControlPeer(owner, "button")) {
    GetPeer().element.SetAttribute("type", "button");
    forms_listen_to_button(GetPeer().element.Handle(), this);
}

std::string TButton::Caption() const { return GetPeer().element.Text(); }

void TButton::SetCaption(std::string_view caption) { GetPeer().element.SetText(caption); }

}  // namespace forms
