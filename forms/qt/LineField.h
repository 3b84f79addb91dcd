#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QString>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWidget>
#include <optional>

#include "forms/qt/LineText.h"

namespace forms {

// A single-line text field that lays out only the characters it shows. QLineEdit shapes
// its whole text and keeps an undo step per character: some 80 bytes a character, so a
// 5 MB paste cost 380 MB and seconds of layout. Here a text costs its own storage, and
// every keystroke, paint and scroll reads only the text near the cursor.
//
// Its editing reads as QLineEdit's, so that it can stand in for one.
class LineField : public QWidget {
public:
    explicit LineField(QWidget* parent = nullptr);

    const QString& text() const { return content_.Text(); }
    // Replaces the whole text, with the cursor at its end, and forgets the undo history.
    void setText(const QString& text);
    void clear() { setText({}); }

    qsizetype cursorPosition() const { return content_.Cursor(); }
    void setCursorPosition(qsizetype position) { Select(position, position); }
    // The selection runs from the anchor to the cursor, in either direction.
    void setSelection(qsizetype anchor, qsizetype cursor) { Select(anchor, cursor); }
    qsizetype selectionStart() const { return content_.SelectionStart(); }
    qsizetype selectionEnd() const { return content_.SelectionEnd(); }
    bool hasSelectedText() const { return content_.HasSelection(); }
    QString selectedText() const { return content_.SelectedText(); }
    void selectAll() { Select(0, text().size()); }

    // Editing as the user does it: each can be undone.
    void insert(const QString& text) { replace(selectionStart(), selectionEnd(), text); }
    void replace(qsizetype start, qsizetype end, const QString& text);
    void backspace();
    void del();
    void cut();
    void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void undo();
    void redo();

    // Where the cursor is drawn, and the box of the character at `position` (empty when
    // it is scrolled out of view), in the field's coordinates.
    QRect cursorRect() const;
    QRect characterRect(qsizetype position) const;
    // The position nearest to `point`, in the field's coordinates.
    qsizetype positionAt(QPoint point) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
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
    struct Place {
        qsizetype cursor;
        qsizetype anchor;
    };

    bool HandleEditingKey(QKeyEvent* event);
    void Select(qsizetype anchor, qsizetype cursor);
    void MoveCursor(qsizetype position, bool select);
    // Runs an edit of the content, then shows it and tells screen readers.
    template <class Edit>
    void Run(Edit edit);
    void Show(Place before, const std::optional<LineText::Change>& change);

    // The line the text is drawn on, the width the text may take on it (the cursor
    // takes the rest), and the most characters that can show on it.
    QRect TextArea() const;
    qreal Room() const;
    qsizetype ShownLimit() const;
    // Lays out text()[start, end) on one line, with the input method's text when the
    // cursor is among them; returns where the line's origin is drawn.
    QPointF LayOut(QTextLayout& layout, qsizetype start, qsizetype end) const;
    qreal WidthOf(qsizetype start, qsizetype end) const;
    // The last position up to which whole characters from `start` fit in the room, and
    // the first from which they fit up to `end`.
    qsizetype LastThatFitsAfter(qsizetype start) const;
    qsizetype FirstThatFitsBefore(qsizetype end) const;
    // Scrolls so that the cursor shows, and finds what shows with it.
    void KeepCursorInView();
    void InitStyleOption(QStyleOptionFrame& option) const;
    int CursorWidth() const;
    void RestartBlinking();

    LineText content_;
    // What shows: whole characters, from the first to the end, the cursor among them.
    qsizetype firstShown_ = 0;
    qsizetype shownEnd_ = 0;
    QString preedit_;
    qsizetype preeditCursor_ = 0;
    QBasicTimer blink_;
    bool cursorShown_ = false;
    bool selectingWithMouse_ = false;
    // Runs for a double click's time after one, during which a click where it was selects all.
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
};

}  // namespace forms
