/*
 * Wraps a QLabel for plain text and, while auto-size is on, refits it whenever the caption
 * changes.
 */
#include "forms/TLabel.h"

#include <QLabel>

#include "forms/TForm.h"

namespace forms {

TLabel::TLabel(TForm& owner) : TControl(owner, new QLabel(owner.Window())) {
    label_ = static_cast<QLabel*>(Widget());
    label_->setTextFormat(Qt::PlainText);  // captions are shown as typed, never as markup
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const { return label_->text().toStdString(); }

void TLabel::SetCaption(std::string_view caption) {
    label_->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    if (autoSize_) label_->adjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    // Turning it on fits the current caption at once; turning it off leaves the label at the size
    // it has.
    if (autoSize_) label_->adjustSize();
}

void TLabel::SetFocusControl(TControl& control) { label_->setBuddy(control.Widget()); }

}  // namespace forms
