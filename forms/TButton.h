#pragma once

#include <string>
#include <string_view>

#include "forms/TControl.h"

namespace forms {

// A push button that is never the form's default button: Enter in another control does
// not click it.
class TButton : public TControl {
public:
    explicit TButton(TForm& owner);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Raised by a mouse click, and by Space or Enter while the button has focus.
    TNotifyEvent OnClick;

    // A click, as the backend reports its toolkit's: runs OnClick through Dispatch.
    void Click();
};

}  // namespace forms
