#pragma once

// What the form objects hold in the Qt backend. For the backend itself and for tests that
// inspect the real widgets; the window's own code never includes it.

#include <QWidget>
#include <memory>

#include "forms/TControl.h"
#include "forms/TForm.h"

namespace forms {

struct TForm::Peer {
    std::unique_ptr<QWidget> window;
};

struct TControl::Peer {
    // A child of the form's window.
    std::unique_ptr<QWidget> widget;
};

inline QWidget* WindowOf(const TForm& form) { return form.GetPeer().window.get(); }

template <class Widget = QWidget>
Widget* WidgetOf(const TControl& control) {
    return static_cast<Widget*>(control.GetPeer().widget.get());
}

// The peer of a new control whose widget is of class Widget.
template <class Widget, class... Arguments>
std::unique_ptr<TControl::Peer> MakeControlPeer(Arguments&&... arguments) {
    return std::make_unique<TControl::Peer>(
        TControl::Peer{std::make_unique<Widget>(std::forward<Arguments>(arguments)...)});
}

}  // namespace forms
