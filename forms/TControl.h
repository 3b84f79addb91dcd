#pragma once

#include <memory>

#include "forms/TObject.h"

namespace forms {

class TForm;

// A control placed on a form at fixed pixel coordinates within its client area. The form
// owns it, and it owns its native control, which lives in the form's window.
class TControl : public TObject {
public:
    // The native control; each backend defines it.
    struct Peer;

    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    void SetBounds(int left, int top, int width, int height);

    // Position among the form's focusable controls; Tab moves to the next higher one.
    // Controls that never get one (labels) take no focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder);

    Peer& GetPeer() const { return *peer_; }

protected:
    TControl(TForm& owner, std::unique_ptr<Peer> peer);

private:
    TForm& owner_;
    std::unique_ptr<Peer> peer_;
    int tabOrder_ = -1;
};

}  // namespace forms
