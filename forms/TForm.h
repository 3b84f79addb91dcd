#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/TControl.h"

namespace forms {

// A top-level window holding controls at fixed positions. Resizing it moves nothing.
class TForm : public TObject {
public:
    // The native window; each backend defines it.
    struct Peer;

    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void SetCaption(std::string_view caption);

    // Screen position of the window's frame, and the size of its client area: the frame
    // itself belongs to the window manager.
    void SetBounds(int left, int top, int clientWidth, int clientHeight);

    // The first family installed is used; the rest are fallbacks.
    void SetFont(std::initializer_list<std::string_view> families, int pixelSize);

    void Show();

    // Creates a control owned by this form.
    template <class Control>
    Control* CreateControl() {
        auto control = std::make_unique<Control>(*this);
        Control* created = control.get();
        controls_.push_back(std::move(control));
        return created;
    }

    Peer& GetPeer() const { return *peer_; }

private:
    friend class TControl;

    // Links the controls that have a tab order into the window's focus chain.
    void ChainTabOrder();
    // The controls that have a tab order, in that order; each backend links them its way.
    std::vector<TControl*> TabChain() const;

    // Declared first so that the window outlives the controls placed in it.
    std::unique_ptr<Peer> peer_;
    std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace forms
