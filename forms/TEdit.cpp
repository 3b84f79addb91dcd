#include "forms/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "forms/TApplication.h"
#include "forms/TForm.h"

namespace forms {

// Hands each typed character to the owner's OnKeyPress before the line edit sees it.
class EditWidget : public QLineEdit {
public:
    EditWidget(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        if (!owner_.OnKeyPress || typed.isEmpty()) return QLineEdit::keyPressEvent(event);

        // Enter arrives from the keyboard as "\r" or, on the keypad, sometimes as "\n".
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QString passedOn;
        for (const char32_t original : typed.toUcs4()) {
            char32_t key = enter ? U'\r' : original;
            // An error from the handler ends the handling of this keystroke.
            if (!Application->Dispatch([&] { owner_.OnKeyPress(&owner_, key); })) return;
            if (key != 0) passedOn += QString::fromUcs4(&key, 1);
        }
        if (passedOn.isEmpty()) return;  // swallowed
        if (passedOn == typed || (enter && passedOn == QStringLiteral("\r")))
            return QLineEdit::keyPressEvent(event);
        QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passedOn);
        QLineEdit::keyPressEvent(&changed);
    }

private:
    TEdit& owner_;
};

TEdit::TEdit(TForm& owner) : TControl(owner, new EditWidget(*this, owner.Window())) {
    edit_ = static_cast<EditWidget*>(Widget());
    SetMaxLength(0);
}

std::string TEdit::Text() const { return edit_->text().toStdString(); }

void TEdit::SetText(std::string_view text) {
    edit_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    // Qt's own default would cut long pastes at 32767 characters.
    edit_->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
}

}  // namespace forms
