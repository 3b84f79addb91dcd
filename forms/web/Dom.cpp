#include "forms/web/Dom.h"

#include <cstdlib>
#include <memory>

// The browser's side, in library_forms.js. Strings coming back are malloc'ed UTF-8.
extern "C" {
int forms_create_element(const char* tag, int parent);
void forms_remove_element(int element);
void forms_set_attribute(int element, const char* name, const char* value, int size);
void forms_set_style(int element, const char* property, const char* value, int size);
void forms_set_text(int element, const char* text, int size);
void forms_announce(int element, const char* text, int size);
char* forms_text(int element);
char* forms_value(int element);
void forms_focus(int element);
void forms_set_document_title(const char* title, int size);
char* forms_page_path();
char* forms_lower_case(const char* text, int size);
}

namespace forms::dom {
namespace {

std::string Taken(char* bytes) {
    const std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
    return bytes;
}

int Size(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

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
    SetStyle("left", std::to_string(left) + "px");
    SetStyle("top", std::to_string(top) + "px");
    SetStyle("width", std::to_string(width) + "px");
    SetStyle("height", std::to_string(height) + "px");
}

void Element::SetText(std::string_view text) { forms_set_text(handle_, text.data(), Size(text)); }

void Element::Announce(std::string_view text) { forms_announce(handle_, text.data(), Size(text)); }

std::string Element::Text() const { return Taken(forms_text(handle_)); }

std::string Element::Value() const { return Taken(forms_value(handle_)); }

void Element::Focus() { forms_focus(handle_); }

void SetDocumentTitle(std::string_view title) {
    forms_set_document_title(title.data(), Size(title));
}

std::string PagePath() { return Taken(forms_page_path()); }

std::string LowerCase(std::string_view text) {
    return Taken(forms_lower_case(text.data(), Size(text)));
}

}  // namespace forms::dom
