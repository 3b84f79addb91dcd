#pragma once

#include <string>

#include "forms/TControl.h"

namespace forms {

// A single-line text field. A paste keeps its first line, and a zero character ends it.
class TEdit : public TControl {
public:
    // Both toolkits' own limit: longer text, pasted say, is cut there.
    static constexpr int MaxLength = 32767;

    explicit TEdit(TForm& owner);

    std::string Text() const;

    // Raised for each character typed into the field, before the field takes it.
    TKeyPressEvent OnKeyPress;

    // A typed character, as the backend reports its toolkit's (Enter as 13), before the
    // field takes it: runs OnKeyPress through Dispatch, which may change `key` or swallow it
    // (0). False when the handler's error ended the handling of the key: the field then
    // takes nothing.
    [[nodiscard]] bool KeyPressed(char32_t& key);
};

}  // namespace forms
