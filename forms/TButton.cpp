#include "forms/TButton.h"

#include "forms/TApplication.h"

namespace forms {

// An error has been shown by then; the click is over either way.
void TButton::Click() {
    if (OnClick) (void)Application->Dispatch([this] { OnClick(this); });
}

}  // namespace forms
