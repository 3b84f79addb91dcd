#pragma once

#include <string>
#include <string_view>

#include "forms/TControl.h"

namespace forms {

class EditWidget;

// A single-line text field.
class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);

    std::string Text() const;
    void SetText(std::string_view text);

    // 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength);

    // Raised for each character typed into the field, before the field takes it.
    TKeyPressEvent OnKeyPress;

private:
    EditWidget* edit_;
    int maxLength_ = 0;
};

}  // namespace forms
