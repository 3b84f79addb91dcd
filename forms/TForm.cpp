#include "forms/TForm.h"

#include <algorithm>

namespace forms {

// Each control goes after those of its own tab order, so that equal orders keep the order
// the controls were made in. An insertion rather than a stable sort: a form has a handful of
// controls, and the sort's code was a tenth of the browser build.
std::vector<TControl*> TForm::TabChain() const {
    std::vector<TControl*> chain;
    for (const auto& control : controls_) {
        const int order = control->TabOrder();
        if (order < 0) continue;
        const auto after = std::upper_bound(chain.begin(), chain.end(), order,
                                            [](int o, TControl* c) { return o < c->TabOrder(); });
        chain.insert(after, control.get());
    }
    return chain;
}

}  // namespace forms
