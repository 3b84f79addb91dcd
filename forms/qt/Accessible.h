#pragma once

#include <QAccessibleWidget>
#include <QWidget>

namespace forms {

// Builds the interface that screen readers are given for a widget.
using AccessibleMaker = QAccessibleInterface* (*)(QWidget* widget);

// Gives `widget` the interface `make` builds in place of the toolkit's. To be called before
// anything asks for the widget's interface, since the toolkit keeps the first one made.
void SetAccessible(QWidget* widget, AccessibleMaker make);

// The toolkit's plain interface for a widget, with a role of our choosing.
template <QAccessible::Role role>
QAccessibleInterface* WithRole(QWidget* widget) {
    return new QAccessibleWidget(widget, role);
}

}  // namespace forms
