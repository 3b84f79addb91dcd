#pragma once

#include <windows.h>

namespace forms {

// The keys a form handles before its controls see them, as the form library does rather
// than IsDialogMessage (which would turn Enter in the field into a click of a default
// button): Tab and Shift+Tab move the focus, Enter clicks the focused button. Returns
// whether the message was taken.
[[nodiscard]] bool HandleFormKey(const MSG& message);

}  // namespace forms
