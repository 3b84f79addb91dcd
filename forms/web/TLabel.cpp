#include "forms/TLabel.h"

#include "forms/web/Peers.h"

namespace forms {

TLabel::TLabel(TForm& owner) : TControl(owner, MakeControlPeer(owner, "label")) {
    SetAutoSize(autoSize_);
}

std::string TLabel::Caption() const { return GetPeer().element.Text(); }

// A caption set while the form is shown is spoken, whole, without the focus moving.
void TLabel::SetCaption(std::string_view caption) {
    GetPeer().element.SetText(caption);
    GetPeer().element.Announce(caption);
}

// The size that SetBounds gives holds only while the size does not follow the text.
void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    GetPeer().element.SetAttribute("class", autoSize ? "forms-autosize" : "");
}

void TLabel::SetFocusControl(TControl& control) {
    const std::string id = "forms-control-" + std::to_string(control.GetPeer().element.Handle());
    control.GetPeer().element.SetAttribute("id", id);
    GetPeer().element.SetAttribute("for", id);
}

}  // namespace forms
