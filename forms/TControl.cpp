#include "forms/TControl.h"

#include "forms/TForm.h"

namespace forms {

// The constructor stays with each backend, where the Peer it would destroy on an error is
// complete.
void TControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    // The number is stored first because the chain is built from the controls' current tab orders.
    owner_.ChainTabOrder();
}

}  // namespace forms
