/*
 * Wraps a QPushButton whose clicks, along with optional shortcuts for Enter and Escape, all end in
 * Click, which runs OnClick through the application's Dispatch.
 */
#include "forms/TButton.h"

#include <QPushButton>
#include <QShortcut>

#include "forms/TApplication.h"
#include "forms/TForm.h"

namespace forms {

TButton::TButton(TForm& owner) : TControl(owner, new QPushButton(owner.Window())), form_(owner) {
    button_ = static_cast<QPushButton*>(Widget());
    // Enter on the focused button clicks it, as Space does; this does not make it the
    // form's default button.
    button_->setAutoDefault(true);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
}

std::string TButton::Caption() const { return button_->text().toStdString(); }

void TButton::SetCaption(std::string_view caption) {
    button_->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TButton::SetDefault(bool isDefault) {
    // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter), so both are bound.
    SetShortcut(defaultShortcut_, isDefault,
                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
}

void TButton::SetCancel(bool isCancel) {
    SetShortcut(cancelShortcut_, isCancel, {QKeySequence(Qt::Key_Escape)});
}

// The slot must hold null or a live shortcut, because it is deleted first; repeated calls
// therefore never leave two shortcuts bound to the same keys.
void TButton::SetShortcut(QShortcut*& shortcut, bool wanted, const QList<QKeySequence>& keys) {
    delete shortcut;
    shortcut = nullptr;
    if (!wanted) return;
    // As a child of the window, the shortcut works whichever control there has the focus.
    shortcut = new QShortcut(form_.Window());
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, button_, [this] { Click(); });
}

void TButton::Click() {
    // Calling an empty std::function throws, and Dispatch would show that as an error, so a button
    // without a handler is skipped.
    if (OnClick) Application->Dispatch([this] { OnClick(this); });
}

}  // namespace forms
