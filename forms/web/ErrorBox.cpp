#include "forms/ErrorBox.h"

extern "C" void forms_show_error_box(const char* caption, int captionSize, const char* text,
                                     int textSize);

namespace forms {

// The browser cannot wait for the user inside an event, so the box returns at once; being
// modal, it keeps the page from taking any input until it is closed.
void ShowErrorBox(std::string_view caption, std::string_view text) {
    forms_show_error_box(caption.data(), static_cast<int>(caption.size()), text.data(),
                         static_cast<int>(text.size()));
}

}  // namespace forms
