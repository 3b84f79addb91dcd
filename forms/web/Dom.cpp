/*
 * Turns calls on the page's elements into calls of the browser's functions, one for each. An
 * Element keeps only the integer handle its constructor got and passes it with each request, so
 * texts and values live in the page and are fetched anew on every read. Texts go out as a pointer
 * and a byte count; those coming back pass through Taken, which copies and frees them. The handle
 * is given up in the destructor, which takes the element off the page.
 */
#include "forms/web/Dom.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The browser's side, in library_forms.js. Strings coming back are malloc'ed UTF-8.
extern "C" {
int forms_create_element(const char* tag, int parent);
void forms_remove_element(int element);
void forms_set_attribute(int element, const char* name, const char* value, int size);
void forms_set_style(int element, const char* property, const char* value, int size);
void forms_set_bounds(int element, int left, int top, int width, int height);
void forms_set_font_size(int element, int pixels);
void forms_set_text(int element, const char* text, int size);
void forms_announce(int element, const char* text, int size);
char* forms_text(int element);
char* forms_value(int element);
void forms_focus(int element);
void forms_place_after(int element, int previous);
void forms_listen_to_button(int element, forms::TButton* button);
void forms_listen_to_field(int element, forms::TEdit* field);
void forms_scale_form(int element, int clientWidth, int fontPixels);
void forms_set_document_title(const char* title, int size);
char* forms_page_path();
char* forms_lower_case(const char* text, int size);
void forms_show_error_box(const char* caption, int captionSize, const char* text, int textSize);
}

namespace forms::dom {
namespace {

// Takes ownership of a malloc'ed, zero-terminated buffer. The returned string is built before
// `owned` is destroyed, so the bytes are copied first and freed after, even if the copy throws.
std::string Taken(char* bytes) {
    const std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
    return bytes;
}

// Counts bytes, not characters: "é" gives 2. The count has to cross with the pointer because a
// string_view need not end in a zero.
int Size(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

// Parent 0 stands for no parent, which puts the element in the page's body.
Element::Element(const char* tag) : handle_(forms_create_element(tag, 0)) {}

Element::Element(const char* tag, const Element& parent)
    : handle_(forms_create_element(tag, parent.handle_)) {}

Element::~Element() { forms_remove_element(handle_); }

void Element::SetAttribute(const char* name, std::string_view value) {
    forms_set_attribute(handle_, name, value.data(), Size(value));
}

void Element::SetStyle(const char* property, std::string_view value) {
    forms_set_style(handle_, property, value.data(), Size(value));
}

void Element::SetBounds(int left, int top, int width, int height) {
    forms_set_bounds(handle_, left, top, width, height);
}

void Element::SetFontSize(int pixels) { forms_set_font_size(handle_, pixels); }

void Element::SetText(std::string_view text) { forms_set_text(handle_, text.data(), Size(text)); }

void Element::Announce(std::string_view text) { forms_announce(handle_, text.data(), Size(text)); }

std::string Element::Text() const { return Taken(forms_text(handle_)); }

std::string Element::Value() const { return Taken(forms_value(handle_)); }

void Element::Focus() { forms_focus(handle_); }

void Element::PlaceAfter(const Element& previous) { forms_place_after(handle_, previous.handle_); }

// The browser gets the button's bare address, which formsWebButtonClicked later takes back as its
// argument, so the button must stay at that address while clicks can come.
void Element::ListenAsButton(TButton& button) { forms_listen_to_button(handle_, &button); }

void Element::ListenAsField(TEdit& field) { forms_listen_to_field(handle_, &field); }

void Element::ScaleAsForm(int clientWidth, int fontPixels) {
    forms_scale_form(handle_, clientWidth, fontPixels);
}

void SetDocumentTitle(std::string_view title) {
    forms_set_document_title(title.data(), Size(title));
}

std::string PagePath() { return Taken(forms_page_path()); }

// The result can differ from the input in size, so it comes back in a buffer of its own: "İ" is 2
// bytes, its lowered form 3.
std::string LowerCase(std::string_view text) {
    return Taken(forms_lower_case(text.data(), Size(text)));
}

void ShowErrorBox(std::string_view caption, std::string_view text) {
    forms_show_error_box(caption.data(), Size(caption), text.data(), Size(text));
}

// The unwinding ends in start.js, where the page starts main.
void HandOverToBrowser() { emscripten_exit_with_live_runtime(); }

}  // namespace forms::dom
