/*
 * Presents a LineField to assistive tools as editable text. It keeps no copy of the text or
 * cursor: queries read the field, and changes go through the field's own editing calls, so they
 * can be undone and are repainted and announced like the user's. Offsets are the field's positions
 * in UTF-16 units, narrowed to int. LineFieldAccessibility, which the field's constructor
 * installs, creates the object when Qt asks for one.
 */
#include "forms/qt/LineFieldAccessible.h"

#include "forms/qt/LineField.h"

namespace forms {

LineFieldAccessible::LineFieldAccessible(LineField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

// The cast needs no check because the constructor accepts nothing but a LineField.
LineField* LineFieldAccessible::Field() const { return static_cast<LineField*>(widget()); }

// The result is a void pointer, so the object is first cast to the very base that was asked for.
// The bases lie at different addresses, and returning this unconverted would hand the caller the
// wrong one.
void* LineFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString LineFieldAccessible::text(QAccessible::Text type) const {
    // The value is the field's content; name, description and the rest come from the base class.
    if (type == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(type);
}

void LineFieldAccessible::setText(QAccessible::Text type, const QString& text) {
    // Uses replace and not the field's setText, which would forget the undo history.
    if (type == QAccessible::Value) return Field()->replace(0, Field()->text().size(), text);
    QAccessibleWidget::setText(type, text);
}

// The field has one selection at most, at index 0; another index, or no selection, gives 0 and 0.
void LineFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const bool selected = selectionIndex == 0 && Field()->hasSelectedText();
    *startOffset = selected ? static_cast<int>(Field()->selectionStart()) : 0;
    *endOffset = selected ? static_cast<int>(Field()->selectionEnd()) : 0;
}

int LineFieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

// With room for a single selection, adding one replaces the one there.
void LineFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineFieldAccessible::removeSelection(int selectionIndex) {
    // Collapses the selection onto the cursor and leaves the text alone.
    if (selectionIndex == 0) Field()->setCursorPosition(Field()->cursorPosition());
}

void LineFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The start becomes the anchor and the end the cursor, so a start beyond the end selects
    // backwards.
    if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset);
}

int LineFieldAccessible::cursorPosition() const {
    return static_cast<int>(Field()->cursorPosition());
}

void LineFieldAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

QString LineFieldAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) return {};
    // mid cuts a range that runs past the end of the text.
    return Field()->text().mid(startOffset, endOffset - startOffset);
}

// An offset of -2 stands for the cursor's, as Qt's own text interfaces take it.
QString LineFieldAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    if (offset == -2) offset = cursorPosition();
    // Qt's own answer for a word or a sentence at the end of the text (-1 too) never
    // returns, and a screen reader asks it after each word typed: the window froze. The
    // one there is the last.
    const int count = characterCount();
    const bool wordOrSentence =
        boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary;
    // For "one two" count is 7, so an offset of 7 or -1 becomes 6, the last letter of "two". An
    // empty text is left out because count - 1 would give -1 again; other boundary types keep the
    // offset they came with.
    if (wordOrSentence && count > 0 && (offset == -1 || offset == count)) offset = count - 1;
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

int LineFieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QRect LineFieldAccessible::characterRect(int offset) const {
    const QRect local = Field()->characterRect(offset);
    // A character scrolled out of view stays an empty rectangle; mapping it would give it a place
    // on the screen.
    if (local.isNull()) return {};
    return {Field()->mapToGlobal(local.topLeft()), local.size()};
}

// Takes screen coordinates, while positionAt works in the field's own.
int LineFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return static_cast<int>(Field()->positionAt(Field()->mapFromGlobal(point)));
}

void LineFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Through the end first, so that as much of the substring as fits shows.
    Field()->setCursorPosition(endIndex);
    // The field scrolls by following its cursor, so this moves the cursor and ends a selection. If
    // 30 characters fit and 0 shows first, substring 80 to 90 scrolls to 60 and then stays there,
    // as 80 is already in view; 20 to 90 scrolls to 60 and back to 20.
    Field()->setCursorPosition(startIndex);
}

QString LineFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One plain run: the field has no formatting.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineFieldAccessible::deleteText(int startOffset, int endOffset) {
    Field()->replace(startOffset, endOffset, {});
}

void LineFieldAccessible::insertText(int offset, const QString& text) {
    // An empty range at the offset, so text is added there and selected text is not replaced.
    Field()->replace(offset, offset, text);
}

void LineFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Field()->replace(startOffset, endOffset, text);
}

// Qt asks its factories about objects of many classes, and null lets it go on to the next. The
// class name is ignored: LineField declares no Q_OBJECT, so its name reads as QWidget, and a
// dynamic_cast tells it apart. Qt takes over the returned interface.
QAccessibleInterface* LineFieldAccessibility(const QString&, QObject* object) {
    auto* field = dynamic_cast<LineField*>(object);
    return field ? new LineFieldAccessible(field) : nullptr;
}

}  // namespace forms
