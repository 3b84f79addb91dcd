#include "forms/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "forms/TApplication.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

// Hands each typed character to the owner's OnKeyPress before the line edit sees it.
class EditWidget : public QLineEdit {
public:
    EditWidget(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        // Qt's own default would cut long pastes at 32767 characters.
        setMaxLength(std::numeric_limits<int>::max());
    }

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

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, MakeControlPeer<EditWidget>(*this, WindowOf(owner))) {}

std::string TEdit::Text() const { return WidgetOf<QLineEdit>(*this)->text().toStdString(); }

}  // namespace forms
