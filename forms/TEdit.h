#pragma once

#include <string>

#include "forms/TControl.h"

namespace forms {

// A single-line text field with no length limit.
class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);

    std::string Text() const;

    // Raised for each character typed into the field, before the field takes it.
    TKeyPressEvent OnKeyPress;
};

}  // namespace forms
