#pragma once

// The page's elements, as the backend needs them. Every call into the browser goes through
// here; texts cross as UTF-8.

#include <string>
#include <string_view>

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
    void SetBounds(int left, int top, int width, int height);
    void SetText(std::string_view text);
    // Has screen readers say `text`, which the element has just come to show, without moving
    // the focus; only while the element is shown.
    void Announce(std::string_view text);
    std::string Text() const;
    // An <input>'s value.
    std::string Value() const;
    void Focus();

private:
    int handle_;
};

// The document's title.
void SetDocumentTitle(std::string_view title);

// The path of the page's address, as the browser gives it, percent-encoded.
std::string PagePath();

// The browser's own lowering (JavaScript's toLowerCase).
std::string LowerCase(std::string_view text);

}  // namespace forms::dom
