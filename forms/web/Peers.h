#pragma once

// What the form objects hold in the browser backend: the page's own elements, by the
// handles forms/web/Dom.h gives them.

#include <memory>

#include "forms/TControl.h"
#include "forms/TForm.h"
#include "forms/web/Dom.h"

namespace forms {

struct TForm::Peer {
    dom::Element element{"main"};         // the form's client area, the page's landmark
    dom::Element caption{"h1", element};  // its caption, heard by screen readers alone
    int clientWidth = 0;                  // as SetBounds and SetFont last gave them
    int fontPixels = 0;
};

struct TControl::Peer {
    dom::Element element;  // a child of the form's element
};

inline std::unique_ptr<TControl::Peer> MakeControlPeer(const TForm& owner, const char* tag) {
    return std::unique_ptr<TControl::Peer>(
        new TControl::Peer{dom::Element(tag, owner.GetPeer().element)});
}

}  // namespace forms
