#include "forms/TLabel.h"

#include <QLabel>

#include "forms/qt/Peers.h"
#include "forms/qt/QtText.h"

namespace forms {

TLabel::TLabel(TForm& owner) : TControl(owner, MakeControlPeer<QLabel>(WindowOf(owner))) {
    auto* label = WidgetOf<QLabel>(*this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const { return WidgetOf<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(std::string_view caption) {
    WidgetOf<QLabel>(*this)->setText(ToQString(caption));
    if (autoSize_) WidgetOf(*this)->adjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) WidgetOf(*this)->adjustSize();
}

void TLabel::SetFocusControl(TControl& control) {
    WidgetOf<QLabel>(*this)->setBuddy(WidgetOf(control));
}

}  // namespace forms
