#pragma once

#include <functional>

namespace forms {

// Root of the form classes: what an event handler receives as its Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Key is the typed character as a Unicode code point (Enter is 13). A handler may change
// it; setting it to 0 swallows the keystroke.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

}  // namespace forms
