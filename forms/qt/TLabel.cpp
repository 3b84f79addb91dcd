#include "forms/TLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

// Screen readers ignore a label that changes away from the focus, but speak the focused
// control's description when it changes (Orca does, with the new text as the event's
// data). The event goes out even when the text is unchanged: every answer is spoken.
void Announce(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    if (focused->accessibleDescription() == text) {
        QAccessibleEvent changed(focused, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    } else {
        focused->setAccessibleDescription(text);
    }
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, MakeControlPeer<QLabel>(WindowOf(owner))) {
    auto* label = WidgetOf<QLabel>(*this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const { return WidgetOf<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(std::string_view caption) {
    auto* label = WidgetOf<QLabel>(*this);
    label->setText(ToQString(caption));
    if (autoSize_) label->adjustSize();
    if (label->isVisible()) Announce(label->text());
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) WidgetOf(*this)->adjustSize();
}

void TLabel::SetFocusControl(TControl& control) {
    WidgetOf<QLabel>(*this)->setBuddy(WidgetOf(control));
}

}  // namespace forms
