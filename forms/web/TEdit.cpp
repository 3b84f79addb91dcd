#include "forms/TEdit.h"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "forms/web/Peers.h"
#include "text/PastedLine.h"

// The key after OnKeyPress has seen it, 0 when swallowed, or -1 when its error ended the
// handling of the key.
extern "C" EMSCRIPTEN_KEEPALIVE int formsWebKeyPressed(forms::TEdit* edit, int typed) {
    auto key = static_cast<char32_t>(typed);
    return edit->KeyPressed(key) ? static_cast<int>(key) : -1;
}

// How many bytes of pasted or dropped UTF-8 text its first line takes.
extern "C" EMSCRIPTEN_KEEPALIVE int formsWebFirstLineSize(const char* text, int size) {
    return static_cast<int>(
        text::FirstPastedLine(std::string_view(text, static_cast<std::size_t>(size))).size());
}

namespace forms {

// The browser's own text field, as the desktop's: spelling, capitals, corrections and the
// browser's guesses off, since a number is typed; on a phone's keyboard, Enter reads as a
// search. No inputmode: a numeric keyboard would hide the letters and signs it accepts.
TEdit::TEdit(TForm& owner) : TControl(owner, MakeControlPeer(owner, "input")) {
    dom::Element& field = GetPeer().element;
    field.SetAttribute("type", "text");
    field.SetAttribute("maxlength", std::to_string(MaxLength));
    field.SetAttribute("spellcheck", "false");
    field.SetAttribute("autocomplete", "off");
    field.SetAttribute("autocapitalize", "off");
    field.SetAttribute("autocorrect", "off");
    field.SetAttribute("enterkeyhint", "search");
    field.ListenAsField(*this);
}

std::string TEdit::Text() const { return GetPeer().element.Value(); }

}  // namespace forms
