/*
 * Passes a typed character through OnKeyPress; with no handler it goes on unchanged.
 */
#include "forms/TEdit.h"

#include "forms/TApplication.h"

namespace forms {

bool TEdit::KeyPressed(char32_t& key) {
    return !OnKeyPress || Application->Dispatch([this, &key] { OnKeyPress(this, key); });
}

}  // namespace forms
