#include "forms/qt/EditField.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextLayout>

#include "forms/TEdit.h"
#include "forms/qt/Accessible.h"
#include "forms/qt/EditFieldAccessible.h"
#include "text/PastedLine.h"

namespace forms {
namespace {

QString FirstLine(const QString& text) {
    return text.left(static_cast<qsizetype>(
        text::FirstPastedLineLength(text.utf16(), static_cast<std::size_t>(text.size()))));
}

}  // namespace

EditField::EditField(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
    // First: a change of the field makes the toolkit build its interface for it.
    SetAccessible(this, EditFieldAccessible::Make);
    setMaxLength(TEdit::MaxLength);
}

QRect EditField::CharacterRect(int offset) const {
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size()) return {};
    // How far the text is scrolled is the line edit's own; the drawn cursor gives it away.
    QTextLayout layout(shown, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect cursor = cursorRect();
    const qreal origin = cursor.center().x() - line.cursorToX(cursorPosition());
    const auto left = static_cast<int>(origin + line.cursorToX(offset));
    const auto right = static_cast<int>(origin + line.cursorToX(offset + 1));
    return QRect(QPoint(std::min(left, right), cursor.top()),
                 QPoint(std::max(left, right) - 1, cursor.bottom()));
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (owner_.OnKeyPress && !event->text().isEmpty()) return TypeThroughOnKeyPress(event);
    TakeKey(event);
}

void EditField::TakeKey(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Paste)) return QLineEdit::keyPressEvent(event);
    // Only the X11 key scheme binds Ctrl+Shift+Insert to a paste, and there the line edit
    // pastes the primary selection with it.
    const bool primary = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    PasteFirstLine(primary ? QClipboard::Selection : QClipboard::Clipboard);
}

void EditField::mouseReleaseEvent(QMouseEvent* event) {
    const bool middlePaste = event->button() == Qt::MiddleButton && !isReadOnly() &&
                             QGuiApplication::clipboard()->supportsSelection();
    if (!middlePaste) return QLineEdit::mouseReleaseEvent(event);
    deselect();
    PasteFirstLine(QClipboard::Selection);
}

// A drop that would leave only part of the dragged text in the field, its first line as far
// as the length limit leaves room beside the text already there, is a copy: a source told of
// a move deletes all it dragged. A source that offers no copy is refused, and so is a drop of
// which nothing would be taken.
EditField::DropKind EditField::KindOfDrop(const QDropEvent& event) const {
    const QString dragged = event.mimeData()->text();
    const qsizetype room = std::max<qsizetype>(maxLength() - text().size(), 0);
    const qsizetype taken = std::min(FirstLine(dragged).size(), room);
    if (taken == dragged.size()) return DropKind::Whole;
    if (taken == 0 || !(event.possibleActions() & Qt::CopyAction)) return DropKind::Refused;
    return DropKind::PartCopied;
}

void EditField::dragEnterEvent(QDragEnterEvent* event) { AcceptAsTheDropWillBe(event); }

void EditField::dragMoveEvent(QDragMoveEvent* event) { AcceptAsTheDropWillBe(event); }

// A source acts on the action that the field accepted while the drag moved over it; one in
// another process does not wait for the drop's. So the drop's kind is told from the start.
void EditField::AcceptAsTheDropWillBe(QDragMoveEvent* event) {
    QLineEdit::dragMoveEvent(event);
    if (!event->isAccepted()) return;
    switch (KindOfDrop(*event)) {
        case DropKind::Whole:
            return;
        case DropKind::Refused:
            return event->ignore();
        case DropKind::PartCopied:
            event->setDropAction(Qt::CopyAction);
            return event->accept();
    }
}

void EditField::dropEvent(QDropEvent* event) {
    switch (KindOfDrop(*event)) {
        case DropKind::Whole:
            return QLineEdit::dropEvent(event);
        case DropKind::Refused:
            return event->ignore();
        case DropKind::PartCopied:
            break;
    }
    QMimeData firstLine;
    firstLine.setText(FirstLine(event->mimeData()->text()));
    QDropEvent changed(event->position(), Qt::CopyAction, &firstLine, event->buttons(),
                       event->modifiers(), event->type());
    QLineEdit::dropEvent(&changed);
    event->setDropAction(changed.dropAction());
    event->setAccepted(changed.isAccepted());
}

void EditField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (!action->text().startsWith(paste)) continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { PasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditField::PasteFirstLine(QClipboard::Mode mode) {
    if (!isReadOnly()) InsertFirstLine(QGuiApplication::clipboard()->text(mode));
}

// The line edit's own paste is an undo step of its own, where an insert joins the editing
// before and after it; a step of the cursor there and back marks each edge, as its paste does.
// Removing a selection marks its own; an empty field leaves the cursor no room, but there
// clear() changes nothing and marks one.
void EditField::InsertFirstLine(const QString& incoming) {
    const QString line = FirstLine(incoming);
    if (line.isEmpty()) return;
    const auto markUndoStep = [this] {
        if (hasSelectedText()) return;
        if (text().isEmpty()) return clear();
        const int cursor = cursorPosition();
        setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
        setCursorPosition(cursor);
    };
    markUndoStep();
    insert(line);
    markUndoStep();
}

// Enter arrives from the keyboard as "\r" or, on the keypad, sometimes as "\n"; the handler
// sees it as "\r" either way. A shortcut's control character (Ctrl+V's 22) reaches it too.
void EditField::TypeThroughOnKeyPress(QKeyEvent* event) {
    const QString typed = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QString passedOn;
    for (const char32_t original : typed.toUcs4()) {
        char32_t key = enter ? U'\r' : original;
        if (!owner_.KeyPressed(key)) return;
        if (key != 0) passedOn += QString::fromUcs4(&key, 1);
    }
    if (passedOn.isEmpty()) return;  // swallowed
    if (passedOn == typed || (enter && passedOn == QStringLiteral("\r"))) return TakeKey(event);
    QKeyEvent changed(event->type(), Qt::Key_unknown, event->modifiers(), passedOn);
    TakeKey(&changed);
}

}  // namespace forms
