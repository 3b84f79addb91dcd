#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QStyleOptionFrame>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace forms {

// A single-line text field that lays out only the characters it shows. QLineEdit shapes
// its whole text and keeps an undo step per character: some 80 bytes a character, so a
// 5 MB paste cost 380 MB and seconds of layout. Here a text costs its own storage, and
// every keystroke, paint and scroll reads only the text near the cursor.
//
// Like the platform's single-line field, it never holds a line break or a zero
// character: whatever is put in keeps only what comes before the first of them.
class LineField : public QWidget {
public:
    explicit LineField(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Replaces the whole text, with the cursor at its end, and forgets the undo history.
    void setText(const QString& text);
    void clear() { setText({}); }

    qsizetype cursorPosition() const { return cursor_; }
    void setCursorPosition(qsizetype position) { MoveCursor(position, false); }
    // The selection runs from the anchor to the cursor, in either direction.
    void setSelection(qsizetype anchor, qsizetype cursor);
    qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }
    bool hasSelectedText() const { return anchor_ != cursor_; }
    QString selectedText() const;
    void selectAll() { setSelection(0, text_.size()); }

    // Editing as the user does it: each replaces the selection and can be undone.
    void insert(const QString& text);
    void replace(qsizetype start, qsizetype end, const QString& text);
    void backspace();
    void del();
    void cut();
    void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void undo();
    void redo();
    bool isUndoAvailable() const { return done_ > 0; }
    bool isRedoAvailable() const { return done_ < edits_.size(); }

    // Where the cursor is drawn, and the box of the character at `position` (empty when
    // it is scrolled out of view), in the field's coordinates.
    QRect cursorRect() const;
    QRect characterRect(qsizetype position) const;
    // The position nearest to `point`, in the field's coordinates.
    qsizetype positionAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // One undoable change: `removed` was at `position`, and `inserted` took its place.
    struct Edit {
        qsizetype position;
        QString removed;
        QString inserted;
        qsizetype anchorBefore;
        qsizetype cursorBefore;
        bool typed;
    };

    bool HandleEditingKey(QKeyEvent* event);
    void Change(qsizetype start, qsizetype end, const QString& text, bool typed);
    void Apply(qsizetype start, qsizetype end, const QString& text);
    void MoveCursor(qsizetype position, bool select);
    void SetCursorAndAnchor(qsizetype cursor, qsizetype anchor);
    void TextMoved();

    // The line the text is drawn on, and the most characters that can show on it.
    QRect TextArea() const;
    qsizetype ShownLimit() const;
    // Lays out text_[start, end) on one line, with the input method's text when the cursor
    // is among them; returns where the line's origin is drawn.
    QPointF LayOut(QTextLayout& layout, qsizetype start, qsizetype end) const;
    qsizetype ShownEnd() const;
    // The first position from which the text up to `end` fits on the line.
    qsizetype FirstThatFitsBefore(qsizetype end) const;
    void KeepCursorInView();
    void InitStyleOption(QStyleOptionFrame& option) const;
    int CursorWidth() const;

    void RestartBlinking();

    QString text_;
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;
    qsizetype firstShown_ = 0;  // always a cursor position
    QString preedit_;
    qsizetype preeditCursor_ = 0;

    std::vector<Edit> edits_;
    std::size_t done_ = 0;  // edits_[0, done_) are applied; the rest can be redone

    QBasicTimer blink_;
    bool cursorShown_ = false;
    bool selectingWithMouse_ = false;
};

}  // namespace forms
