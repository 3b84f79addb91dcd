#pragma once

#include <string>
#include <string_view>

#include "forms/TControl.h"

namespace forms {

// Static text, shown as typed (never as markup). A caption set while the form is shown
// is announced to screen readers.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // On (the default): the label's size follows its text. Off: the size stays and longer
    // text is cut.
    void SetAutoSize(bool autoSize);

    // The control that the label names for screen readers.
    void SetFocusControl(TControl& control);

private:
    bool autoSize_ = true;
};

}  // namespace forms
