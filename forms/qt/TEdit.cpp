#include "forms/TEdit.h"

#include <QKeyEvent>

#include "forms/TApplication.h"
#include "forms/qt/LineField.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

// Hands each typed character to the owner's OnKeyPress before the field sees it.
class EditWidget : public LineField {
public:
    EditWidget(TEdit& owner, QWidget* parent) : LineField(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        if (!owner_.OnKeyPress || typed.isEmpty()) return LineField::keyPressEvent(event);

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
            return LineField::keyPressEvent(event);
        QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passedOn);
        LineField::keyPressEvent(&changed);
    }

private:
    TEdit& owner_;
};

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, MakeControlPeer<EditWidget>(*this, WindowOf(owner))) {}

std::string TEdit::Text() const { return WidgetOf<LineField>(*this)->text().toStdString(); }

}  // namespace forms
