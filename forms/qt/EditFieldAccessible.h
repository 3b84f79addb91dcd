#pragma once

#include <QAccessibleWidget>

namespace forms {

class EditField;

// What a screen reader is told of the field, as the toolkit tells it of a line edit, except
// for the word or sentence at an offset: the toolkit's search for one never returns where
// the text starts with a character outside words (`-5`, ` 12`, `日本語`) or at its end, and
// the window froze for good.
class EditFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    // Made while the field is still being built, when it is only a QWidget: it is taken as
    // the field only once asked about it.
    explicit EditFieldAccessible(QWidget* field);
    static QAccessibleInterface* Make(QWidget* field);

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
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditField* Field() const;
    // -2 stands for the cursor's offset, as in the toolkit's line edit.
    int Resolved(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

}  // namespace forms
