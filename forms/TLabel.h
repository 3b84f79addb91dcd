#pragma once

#include <string>
#include <string_view>

#include "forms/TControl.h"

class QLabel;

namespace forms {

class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // On: the label's size follows its text. Off: the size stays and longer text is cut.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    // The control that the label names for screen readers.
    void SetFocusControl(TControl& control);

private:
    QLabel* label_;
    bool autoSize_ = true;
};

}  // namespace forms
