#pragma once

// The page, as the backend needs it: the one boundary with the browser's side
// (library_forms.js). Every call into the browser goes through here; texts cross as UTF-8.
// The browser calls back through the functions exported as formsWeb*, each in the file of
// the control whose event it raises.

#include <string>
#include <string_view>

namespace forms {
class TButton;
class TEdit;
}  // namespace forms

namespace forms::dom {

// An element of the page, owned: it leaves the page when destroyed.
class Element {
public:
    // A new element, appended to `parent` or, without one, to the page's body.
    explicit Element(const char* tag);
    Element(const char* tag, const Element& parent);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    int Handle() const { return handle_; }

    void SetAttribute(const char* name, std::string_view value);
    // Inline style, as CSS.
    void SetStyle(const char* property, std::string_view value);
    // Position within the parent and size, in pixels of the layout, which the page draws at
    // its scale (see ScaleAsForm); so is the font size.
    void SetBounds(int left, int top, int width, int height);
    void SetFontSize(int pixels);
    void SetText(std::string_view text);
    // Has screen readers say `text`, which the element has just come to show, without moving
    // the focus; only while the element is shown.
    void Announce(std::string_view text);
    std::string Text() const;
    // An <input>'s value.
    std::string Value() const;
    void Focus();

    // Makes this element the next one after `previous` in the page's order, which is the
    // order of Tab, unless it comes after it already.
    void PlaceAfter(const Element& previous);

    // From now on, the browser raises the button's clicks and the field's typed characters,
    // pastes and drops.
    void ListenAsButton(TButton& button);
    void ListenAsField(TEdit& field);
    // The form, `clientWidth` pixels wide with text of `fontPixels`, sets the page's scale,
    // as the screen and the user's font settings call for it, and keeps it as the window
    // changes.
    void ScaleAsForm(int clientWidth, int fontPixels);

private:
    int handle_;
};

// The document's title.
void SetDocumentTitle(std::string_view title);

// The path of the page's address, as the browser gives it, percent-encoded.
std::string PagePath();

// The browser's own lowering (JavaScript's toLowerCase).
std::string LowerCase(std::string_view text);

// The modal box: see forms/ErrorBox.h.
void ShowErrorBox(std::string_view caption, std::string_view text);

// Leaves main without returning from it, so that the objects it made stay alive, and gives
// the page to the browser's event loop, which runs the program's events from then on.
[[noreturn]] void HandOverToBrowser();

}  // namespace forms::dom
