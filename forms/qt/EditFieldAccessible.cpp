/*
 * Presents an EditField to screen readers as editable text, for reading and for changing it. The
 * object keeps no text of its own: requests are answered from the field, so the answers follow its
 * present text, selection and cursor. Words and sentences at an offset are found here with a
 * boundary finder, while other boundaries are left to the toolkit's text interface. Edits of a
 * range come down to selecting it in the field and inserting over it, so they move the user's
 * cursor and selection too.
 */
#include "forms/qt/EditFieldAccessible.h"

#include <QTextBoundaryFinder>

#include "forms/qt/EditField.h"

namespace forms {
namespace {

// The finder also stops at plain break opportunities; these bits tell the real start or end of a
// word or sentence from those.
constexpr auto kItemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;

// The word or sentence around `offset` (0 <= offset <= size), as the toolkit finds it: from
// the nearest edge of an item at or before the offset, or the start, to the next edge after
// that, or the end. At the end of the text it is the last one.
QString ItemAround(QTextBoundaryFinder::BoundaryType type, const QString& text, int offset,
                   int* startOffset, int* endOffset) {
    QTextBoundaryFinder finder(type, text);
    // The text must not be empty, or this position would be -1. Stepping back from the end makes
    // the last item the answer there: in "one two", offset 7 starts at 6, walks back to 4 and then
    // on to 7, giving "two". Offset 3 is already an edge, so it gives the space between the words.
    finder.setPosition(std::min<qsizetype>(offset, text.size() - 1));
    while (finder.position() > 0 && !(finder.boundaryReasons() & kItemEdge))
        finder.toPreviousBoundary();
    *startOffset = static_cast<int>(finder.position());
    while (finder.toNextBoundary() < text.size() && !(finder.boundaryReasons() & kItemEdge)) {
    }
    *endOffset = static_cast<int>(finder.position());
    return text.mid(*startOffset, *endOffset - *startOffset);
}

}  // namespace

EditFieldAccessible::EditFieldAccessible(QWidget* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QAccessibleInterface* EditFieldAccessible::Make(QWidget* field) {
    return new EditFieldAccessible(field);
}

// The cast is unchecked, so Make must be given nothing but an EditField; the field's constructor
// registers Make for itself.
EditField* EditFieldAccessible::Field() const { return static_cast<EditField*>(widget()); }

// The result is a void pointer, so each interface must be cast to its own base first: the bases
// lie at different addresses within the object, and a plain `this` would be read as the wrong one.
void* EditFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Field()->isReadOnly();
    state.readOnly = Field()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString EditFieldAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(type);
}

// Setting the value replaces the whole text and clears the line edit's undo history, unlike
// replaceText, which inserts.
void EditFieldAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type == QAccessible::Value) return Field()->setText(text);
    QAccessibleWidget::setText(type, text);
}

// A line edit has one selection at most, so index 0 is the only one that can exist; any other
// index, or no selection, gives the empty range 0 to 0.
void EditFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const bool selected = selectionIndex == 0 && Field()->hasSelectedText();
    *startOffset = selected ? Field()->selectionStart() : 0;
    *endOffset = selected ? Field()->selectionEnd() : 0;
}

int EditFieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

// With a single selection to hold, adding one replaces the present one.
void EditFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Field()->deselect();
}

void EditFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The line edit takes a length, not an end: 2 to 5 becomes start 2, length 3.
    if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset - startOffset);
}

int EditFieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void EditFieldAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

QString EditFieldAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) return {};
    return Field()->text().mid(startOffset, endOffset - startOffset);
}

QString EditFieldAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textBeforeOffset(Resolved(offset), boundaryType, startOffset,
                                                      endOffset);
}

QString EditFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    offset = Resolved(offset);
    const QString text = Field()->text();
    // An offset that is still -1 here stands for the end of the text. An empty text or an offset
    // outside it must not reach ItemAround, and goes to the toolkit's version instead.
    if (offset == -1) offset = static_cast<int>(text.size());
    const bool inText = !text.isEmpty() && offset >= 0 && offset <= text.size();
    if (inText && boundaryType == QAccessible::WordBoundary)
        return ItemAround(QTextBoundaryFinder::Word, text, offset, startOffset, endOffset);
    if (inText && boundaryType == QAccessible::SentenceBoundary)
        return ItemAround(QTextBoundaryFinder::Sentence, text, offset, startOffset, endOffset);
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

QString EditFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(Resolved(offset), boundaryType, startOffset,
                                                     endOffset);
}

int EditFieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QRect EditFieldAccessible::characterRect(int offset) const {
    const QRect local = Field()->CharacterRect(offset);
    // A null rectangle means there is no character at the offset; mapping it would give a place on
    // the screen at the field's corner. Only the corner needs mapping, as the size is the same in
    // both coordinates.
    return local.isNull() ? QRect() : QRect(Field()->mapToGlobal(local.topLeft()), local.size());
}

int EditFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

void EditFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Through the end first, so that as much of the substring as fits shows. The line edit
    // scrolls only when it paints, so it paints there.
    Field()->setCursorPosition(endIndex);
    // An immediate repaint, since update() would only schedule one, and by then the cursor would
    // already be back at the start.
    Field()->repaint();
    Field()->setCursorPosition(startIndex);
}

QString EditFieldAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One plain run: the field has no formatting.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void EditFieldAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void EditFieldAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Inserting replaces what is selected: 1 to 3 of "abcd" with "x" gives "axd", and with an empty
// text "ad", which is how deleteText works. An empty range selects nothing and just places the
// cursor, so insertText adds at its offset.
void EditFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Field()->setSelection(startOffset, endOffset - startOffset);
    Field()->insert(text);
}

}  // namespace forms
