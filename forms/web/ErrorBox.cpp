#include "forms/ErrorBox.h"

#include "forms/web/Dom.h"

namespace forms {

// The browser cannot wait for the user inside an event, so the box returns at once; being
// modal, it keeps the page from taking any input until it is closed.
void ShowErrorBox(std::string_view caption, std::string_view text) {
    dom::ShowErrorBox(caption, text);
}

}  // namespace forms
