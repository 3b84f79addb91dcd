#include "forms/TLabel.h"

#include <QLabel>

#include "forms/qt/Accessible.h"
#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

constexpr char kAnnouncerName[] = "formsAnnouncer";

// Screen readers ignore a label that changes away from the focus. Orca speaks an object
// with the notification role when it is shown ("notification Letra: Z"), wherever the
// focus is; Qt 6.4 sends name and description changes without the new text, so Orca
// cannot speak those. So each form has an empty, unseen notification object, shown anew
// with each announcement as its name.
void Announce(QWidget* window, const QString& text) {
    auto* announcer = window->findChild<QWidget*>(QLatin1String(kAnnouncerName));
    if (!announcer) {
        announcer = new QWidget(window);
        announcer->setObjectName(QLatin1String(kAnnouncerName));
        SetAccessible(announcer, WithRole<QAccessible::Notification>);
        announcer->setGeometry(0, 0, 0, 0);
    }
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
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
    if (label->isVisible()) Announce(label->window(), label->text());
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) WidgetOf(*this)->adjustSize();
}

void TLabel::SetFocusControl(TControl& control) {
    WidgetOf<QLabel>(*this)->setBuddy(WidgetOf(control));
}

}  // namespace forms
