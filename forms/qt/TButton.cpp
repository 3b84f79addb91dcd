#include "forms/TButton.h"

#include <QPushButton>

#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"

namespace forms {

TButton::TButton(TForm& owner) : TControl(owner, MakeControlPeer<QPushButton>(WindowOf(owner))) {
    auto* button = WidgetOf<QPushButton>(*this);
    // Enter on the focused button clicks it, as Space does; this does not make it the
    // form's default button.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

std::string TButton::Caption() const { return WidgetOf<QPushButton>(*this)->text().toStdString(); }

void TButton::SetCaption(std::string_view caption) {
    WidgetOf<QPushButton>(*this)->setText(ToQString(caption));
}

}  // namespace forms
