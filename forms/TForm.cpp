/*
 * Works out the order in which Tab visits a form's controls.
 */
#include "forms/TForm.h"

#include <algorithm>

namespace forms {

std::vector<TControl*> TForm::TabChain() const {
    std::vector<TControl*> chain;
    for (const auto& control : controls_) {
        // The initial -1 keeps a control out of the chain.
        if (control->TabOrder() >= 0) chain.push_back(control.get());
    }
    // Stable, so that controls with equal numbers keep the order in which they were created.
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

}  // namespace forms
