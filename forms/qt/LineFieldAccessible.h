/*
 * Presents a LineField to assistive technology through Qt's accessibility classes. One object
 * answers for three interfaces: the widget one gives the name, value and state, the text one reads
 * by character offset and moves the cursor and selection, and the editable one changes the text.
 * Qt reaches the two text interfaces through interface_cast, and LineFieldAccessibility is the
 * factory that supplies the object.
 */
#pragma once

#include <QAccessibleWidget>

namespace forms {

class LineField;

// What a screen reader is told of the field: an editable text named by its label, whose
// text, cursor and selection it reads and changes as it does QLineEdit's.
class LineFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit LineFieldAccessible(LineField* field);

    // The text bases are separate subobjects, so a pointer must be converted to the requested base
    // before it becomes void*; otherwise the caller would use the wrong virtual table.
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // This overload comes from the text interface and takes a character range;
    // text(QAccessible::Text) comes from the widget one. Declaring just one here would hide the
    // other.
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    int characterCount() const override;
    // Qt's contract is screen coordinates here and in offsetAtPoint, not the field's own.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    LineField* Field() const;
};

// The factory that gives each LineField its interface.
QAccessibleInterface* LineFieldAccessibility(const QString& className, QObject* object);

}  // namespace forms
