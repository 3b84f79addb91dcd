#include "forms/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "forms/TApplication.h"
#include "forms/qt/Peers.h"

namespace forms {
namespace {

// What a paste or a drop leaves in the field: its first line only, ended by a zero
// character too, as in the platform's single-line field. So the field never holds a line
// break or a zero.
class FirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override {
        for (qsizetype cut = FirstBreak(text); cut < text.size(); cut = FirstBreak(text)) {
            // The text just inserted ends at the cursor; what follows it was there before.
            if (cut < cursor) {
                text.remove(cut, cursor - cut);
                cursor = static_cast<int>(cut);
            } else {
                text.truncate(cut);
            }
        }
        return Acceptable;
    }

private:
    static qsizetype FirstBreak(const QString& text) {
        const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
            return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull();
        });
        return end - text.begin();
    }
};

// Hands each typed character to the owner's OnKeyPress before the line edit sees it.
class EditWidget : public QLineEdit {
public:
    EditWidget(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
        // Qt's own default would cut long pastes at 32767 characters.
        setMaxLength(std::numeric_limits<int>::max());
        setValidator(new FirstLineOnly(this));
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
