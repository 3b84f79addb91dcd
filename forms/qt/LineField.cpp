/*
 * Draws and edits one line of text, keeping layout work to the part in view. Edits run through Run
 * and cursor moves through Select; both record the old cursor and anchor, change content_, then
 * call Show, which scrolls, repaints and notifies assistive tools. KeepCursorInView settles
 * firstShown_ and shownEnd_, the span that painting and the rectangles lay out and that hit
 * testing starts from. It has to run after a change of text, cursor, composed text, font or width
 * and before that span is used again. Input handlers reduce keys, mouse, drops and input method
 * events to those same few edits and moves.
 */
#include "forms/qt/LineField.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>

#include "forms/qt/LineFieldAccessible.h"
#include "forms/qt/TextSteps.h"

namespace forms {
namespace {

// QLineEdit's own spacing between its frame's contents and the text, kept so that the
// field looks as it did.
constexpr int kHorizontalMargin = 2;
// No character shown is narrower than a pixel but zero-width ones, so a line shows at
// most as many characters as it has pixels, and a run of zero-width ones only this many
// more.
constexpr qsizetype kShownBeyondWidth = 16;
// What the input method reads on each side of the cursor: enough for any word it
// completes, and bounded, so that a long text is not copied on each keystroke.
constexpr qsizetype kSurroundingReach = 256;

// Qt's layout and accessibility calls take int where QString counts in qsizetype, so a position
// passed here has to fit an int.
int AsInt(qsizetype value) { return static_cast<int>(value); }

using Key = QKeySequence::StandardKey;

// The cursor goes unused here and in EndOf; it is taken so that both fit the function pointer in
// CursorKey beside NextCharacter and the rest.
qsizetype StartOf(const QString&, qsizetype) { return 0; }
qsizetype EndOf(const QString& text, qsizetype) { return text.size(); }

// The keys that move the cursor, where to, and whether they select on the way. (Left and
// Right without Shift are not here: they first end a selection.)
struct CursorKey {
    Key key;
    // Gets the text and the present cursor, and returns the new cursor.
    qsizetype (*to)(const QString& text, qsizetype cursor);
    // When true the anchor stays put, so the selection grows or shrinks; when false it follows the
    // cursor.
    bool select;
};
// HandleEditingKey takes the first entry that matches. Line, block and document share targets
// because the whole text is one line: their starts are all 0 and their ends all the text's size.
constexpr CursorKey kCursorKeys[] = {
    {Key::SelectNextChar, NextCharacter, true},
    {Key::SelectPreviousChar, PreviousCharacter, true},
    {Key::MoveToNextWord, NextWord, false},
    {Key::MoveToPreviousWord, PreviousWord, false},
    {Key::SelectNextWord, NextWord, true},
    {Key::SelectPreviousWord, PreviousWord, true},
    {Key::MoveToStartOfLine, StartOf, false},
    {Key::MoveToStartOfBlock, StartOf, false},
    {Key::MoveToStartOfDocument, StartOf, false},
    {Key::SelectStartOfLine, StartOf, true},
    {Key::SelectStartOfBlock, StartOf, true},
    {Key::SelectStartOfDocument, StartOf, true},
    {Key::MoveToEndOfLine, EndOf, false},
    {Key::MoveToEndOfBlock, EndOf, false},
    {Key::MoveToEndOfDocument, EndOf, false},
    {Key::SelectEndOfLine, EndOf, true},
    {Key::SelectEndOfBlock, EndOf, true},
    {Key::SelectEndOfDocument, EndOf, true},
};

}  // namespace

LineField::LineField(QWidget* parent) : QWidget(parent) {
    // A function-local static runs its initializer once, so the factory is installed with the
    // first field and not again for later ones. installFactory returns nothing, hence the comma
    // expression that yields true.
    static const bool factoryInstalled =
        (QAccessible::installFactory(LineFieldAccessibility), true);
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and composed text could
    // not be entered.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets Qt merge waiting key presses into one event, so the text that keyPressEvent receives
    // can hold several characters.
    setAttribute(Qt::WA_KeyCompression);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

// Goes through Run like the user's edits, so the view is scrolled, repainted and announced in the
// same way.
void LineField::setText(const QString& text) {
    Run([&] { return std::optional(content_.Reset(text)); });
}

// Names no kind of run to LineText, unlike typing, backspace and del, which pass theirs. The range
// counts UTF-16 units and need not match the selection.
void LineField::replace(qsizetype start, qsizetype end, const QString& text) {
    Run([&] { return content_.Replace(start, end, text); });
}

void LineField::backspace() {
    if (hasSelectedText()) return replace(selectionStart(), selectionEnd(), {});
    const qsizetype cursor = cursorPosition();
    if (cursor == 0) return;
    // One code point at a time, as in QLineEdit: a mark typed last is taken back alone.
    qsizetype start = cursor - 1;
    // A code point outside the basic plane takes two units, and removing one would leave half a
    // pair. With "a" and an emoji the cursor is at 3: start is 2, unit 2 is low and unit 1 high,
    // so start becomes 1 and both units go. The test for start > 0 keeps start - 1 inside the
    // text.
    if (start > 0 && text().at(start).isLowSurrogate() && text().at(start - 1).isHighSurrogate())
        --start;
    Run([&] { return content_.Replace(start, cursor, {}, LineText::Run::Backspacing); });
}

// Without a selection this removes as far as the Right key would move the cursor, since both use
// NextCharacter, whereas backspace takes one code point.
void LineField::del() {
    if (hasSelectedText()) return replace(selectionStart(), selectionEnd(), {});
    Run([&] {
        return content_.Replace(cursorPosition(), NextCharacter(text(), cursorPosition()), {},
                                LineText::Run::Deleting);
    });
}

void LineField::cut() {
    // Has to come before the replace, which removes the selection that copy reads.
    copy();
    replace(selectionStart(), selectionEnd(), {});
}

void LineField::copy(QClipboard::Mode mode) const {
    // Without this test, copying with nothing selected would overwrite the clipboard with an empty
    // text.
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void LineField::paste(QClipboard::Mode mode) { insert(QGuiApplication::clipboard()->text(mode)); }

void LineField::undo() {
    Run([&] { return content_.Undo(); });
}

void LineField::redo() {
    Run([&] { return content_.Redo(); });
}

// The text stays the same, so Show gets no change and can announce a cursor or selection move but
// no edit.
void LineField::Select(qsizetype anchor, qsizetype cursor) {
    const Place before{cursorPosition(), content_.Anchor()};
    content_.Select(anchor, cursor);
    Show(before, std::nullopt);
}

// With the anchor at 2 and the cursor at 5, moving to 7 selects 2 to 7 when select is true;
// otherwise anchor and cursor both become 7 and the selection ends.
void LineField::MoveCursor(qsizetype position, bool select) {
    Select(select ? content_.Anchor() : position, position);
}

template <class Edit>
void LineField::Run(Edit edit) {
    // Taken before edit() runs, because the edit moves the cursor and anchor in content_ and Show
    // compares old with new.
    const Place before{cursorPosition(), content_.Anchor()};
    Show(before, edit());
}

void LineField::Show(Place before, const std::optional<LineText::Change>& change) {
    // Text ahead of the change is untouched, but firstShown_ may now lie past the end or inside a
    // new character. Pulling it back to the change gives KeepCursorInView a valid start: with
    // firstShown_ at 40 and the whole text replaced, it becomes 0 and is then scrolled forward as
    // the cursor needs.
    if (change) firstShown_ = std::min(firstShown_, change->position);
    KeepCursorInView();
    RestartBlinking();
    update();
    // What follows is for assistive tools alone, so the events are not built when none is
    // listening. Scrolling and repainting above happen regardless.
    if (!QAccessible::isActive()) return;
    if (change) {
        const int position = AsInt(change->position);
        // Pure insertions and pure removals have their own events; a change with text on both
        // sides is sent as one update.
        if (change->removed.isEmpty()) {
            QAccessibleTextInsertEvent inserted(this, position, change->inserted);
            QAccessible::updateAccessibility(&inserted);
        } else if (change->inserted.isEmpty()) {
            QAccessibleTextRemoveEvent removed(this, position, change->removed);
            QAccessible::updateAccessibility(&removed);
        } else {
            QAccessibleTextUpdateEvent replaced(this, position, change->removed, change->inserted);
            QAccessible::updateAccessibility(&replaced);
        }
    }
    const Place after{cursorPosition(), content_.Anchor()};
    // A selection event is due if there was or is a selection and either end moved; otherwise a
    // plain cursor event is, if the cursor moved. Going from anchor 2, cursor 5 to both at 5 sends
    // a selection event with start and end 5, which tells the listener that the selection is gone.
    // Going from 5 to 6 with nothing selected sends a cursor event.
    if ((before.anchor != before.cursor || after.anchor != after.cursor) &&
        (before.anchor != after.anchor || before.cursor != after.cursor)) {
        QAccessibleTextSelectionEvent selected(this, AsInt(selectionStart()),
                                               AsInt(selectionEnd()));
        // The start and end passed above are in order, so the cursor is given separately: in a
        // selection made backwards it stands at the start.
        selected.setCursorPosition(AsInt(after.cursor));
        QAccessible::updateAccessibility(&selected);
    } else if (before.cursor != after.cursor) {
        QAccessibleTextCursorEvent moved(this, AsInt(after.cursor));
        QAccessible::updateAccessibility(&moved);
    }
}

QRect LineField::TextArea() const {
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    // Centres one line of the font's height, an odd spare pixel going above: contents 20 high with
    // a font of 17 give (20 - 17 + 1) / 2 = 2 above and 1 below.
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return {contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin,
            height};
}

qsizetype LineField::ShownLimit() const {
    // The area's width goes negative in a field narrower than its margins, hence the floor of 0. A
    // width of 200 gives 216 characters, which bounds what the two searches below lay out however
    // long the text is.
    return std::max(0, TextArea().width()) + kShownBeyondWidth;
}

// The cursor's width is held back so that a cursor after the last character that fits still falls
// inside the area.
qreal LineField::Room() const { return TextArea().width() - CursorWidth(); }

// Includes the composed text when the cursor lies in the range, ends included, because LayOut adds
// it. Scrolling therefore makes room for it too.
qreal LineField::WidthOf(qsizetype start, qsizetype end) const {
    QTextLayout layout;
    LayOut(layout, start, end);
    return layout.lineAt(0).naturalTextWidth();
}

QPointF LineField::LayOut(QTextLayout& layout, qsizetype start, qsizetype end) const {
    layout.setText(text().mid(start, end - start));
    layout.setFont(font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Both ends count, so a composition at the very end of the text is laid out too. It is
    // inserted into the layout but not into content_, so layout positions after it are shifted by
    // its length.
    if (!preedit_.isEmpty() && cursorPosition() >= start && cursorPosition() <= end) {
        layout.setPreeditArea(AsInt(cursorPosition() - start), preedit_);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        layout.setFormats({{AsInt(cursorPosition() - start), AsInt(preedit_.size()), underlined}});
    }
    // Keeps the shaped glyphs after endLayout, so that measuring, cursorToX and draw do not shape
    // the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // No width is set and wrapping is off, so this one line takes the whole slice. Callers read
    // lineAt(0) without a check, which holds for an empty slice as well.
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect area = TextArea();
    // Fallback fonts can raise the line; its baseline stays the field font's.
    return QPointF(area.x(), area.y() - (line.ascent() - fontMetrics().ascent()));
}

// Both searches halve the span they look in: the more text, the wider. They measure the
// text as laid out, not by the position of its edges, which right-to-left text reverses.
qsizetype LineField::LastThatFitsAfter(qsizetype start) const {
    const qreal room = Room();
    qsizetype fits = start;
    // Text up to fits is known to fit, and over is taken not to. Over starts one past the last
    // candidate and is itself not measured, since middle lies strictly between the two. In a text
    // of 1000 with start 100 and a limit of 216, over is 317 and about eight layouts of at most
    // 216 characters settle it.
    qsizetype over = std::min(text().size(), start + ShownLimit()) + 1;
    while (over - fits > 1) {
        const qsizetype middle = fits + (over - fits) / 2;
        (WidthOf(start, middle) <= room ? fits : over) = middle;
    }
    // The search moves by single units and can stop inside a character, so the result goes back to
    // that character's start; going forward would take in more than fits.
    return CharacterAround(text(), fits).first;
}

qsizetype LineField::FirstThatFitsBefore(qsizetype end) const {
    const qreal room = Room();
    qsizetype fits = end;
    // Mirrors the search above: over may start at -1, so that position 0 can still be found to
    // fit.
    qsizetype over = std::max<qsizetype>(0, end - ShownLimit()) - 1;
    while (fits - over > 1) {
        const qsizetype middle = over + (fits - over) / 2;
        (WidthOf(middle, end) <= room ? fits : over) = middle;
    }
    // Rounded forward here, since going back would add a character that does not fit.
    return CharacterAround(text(), fits).second;
}

// Scrolls no further than it must. Say 30 equal characters fit, the text has 50, the cursor is at
// 45 and firstShown_ is 30: the cursor needs a start of at least 15, so 30 stays, but the end of
// the text needs only 20, so firstShown_ becomes 20 and shownEnd_ 50.
void LineField::KeepCursorInView() {
    if (cursorPosition() < firstShown_)
        firstShown_ = cursorPosition();
    else
        firstShown_ = std::max(firstShown_, FirstThatFitsBefore(cursorPosition()));
    // No empty room at the end while text is hidden at the start.
    firstShown_ = std::min(firstShown_, FirstThatFitsBefore(text().size()));
    // The cursor is kept within the span even if the field is too narrow for one character,
    // because the drawing code subtracts firstShown_ from it and looks the result up in the
    // layout.
    shownEnd_ = std::max(LastThatFitsAfter(firstShown_), cursorPosition());
}

// Shared by TextArea and paintEvent, so that the text is placed inside the same frame that is
// drawn.
void LineField::InitStyleOption(QStyleOptionFrame& option) const {
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

int LineField::CursorWidth() const {
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
}

QRect LineField::cursorRect() const {
    QTextLayout layout;
    const QPointF origin = LayOut(layout, firstShown_, shownEnd_);
    // The layout counts the composed text as well: with firstShown_ 10, the cursor at 12 and 3
    // units into a composition, the index is 5.
    const int at = AsInt(cursorPosition() - firstShown_ + preeditCursor_);
    const int x = qRound(origin.x() + layout.lineAt(0).cursorToX(at));
    // One pixel wider than the cursor on each side.
    return {x - 1, TextArea().y(), CursorWidth() + 2, TextArea().height()};
}

QRect LineField::characterRect(qsizetype position) const {
    if (position < firstShown_ || position >= shownEnd_) return {};
    QTextLayout layout;
    const QPointF origin = LayOut(layout, firstShown_, shownEnd_);
    const QTextLine line = layout.lineAt(0);
    const int at = AsInt(position - firstShown_);
    const qreal left = line.cursorToX(at);
    // Steps over a whole character, which can span several units. In right-to-left text this edge
    // lies left of the other, hence the min and abs below.
    const qreal right = line.cursorToX(layout.nextCursorPosition(at));
    return QRectF(origin.x() + std::min(left, right), origin.y(), std::abs(right - left),
                  line.height())
        .toAlignedRect();
}

qsizetype LineField::positionAt(QPoint point) const {
    // Beyond an edge, the text hidden on that side is laid out on from what shows, as in
    // QLineEdit, so that dragging out of the field scrolls and selects on. No character
    // shown is narrower than a pixel but zero-width ones.
    const QRect area = TextArea();
    // Hidden characters to lay out on the left, one for each pixel beyond the edge and no more
    // than there are. With the area's left at 5, a point at x = -10 and firstShown_ at 40, that is
    // 15, so the layout starts at 25 or at the start of the character there.
    const qsizetype before = std::min<qsizetype>(firstShown_, std::max(0, area.left() - point.x()));
    const qsizetype after = std::max(0, point.x() - area.right());
    const qsizetype start = CharacterAround(text(), firstShown_ - before).first;
    QTextLayout layout;
    QPointF origin = LayOut(layout, start, std::min(text().size(), shownEnd_ + after));
    const QTextLine line = layout.lineAt(0);
    // Shifts the layout by the width of the added text, so that the character at firstShown_ stays
    // where it is painted.
    if (start < firstShown_) origin.rx() -= line.cursorToX(AsInt(firstShown_ - start));
    // The layout's positions count from start, so it is added back. The point's height plays no
    // part.
    return start + line.xToCursor(point.x() - origin.x());
}

void LineField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // Set after the panel is drawn, so that the text is clipped to the contents while the frame is
    // painted whole.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));

    QTextLayout layout;
    const QPointF origin = LayOut(layout, firstShown_, shownEnd_);
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to what shows and counted from firstShown_: selecting 5 to 50 with 10
    // to 40 in view gives a range at 0 of length 30.
    const qsizetype selectedFrom = std::max(selectionStart(), firstShown_);
    const qsizetype selectedTo = std::min(selectionEnd(), shownEnd_);
    if (selectedFrom < selectedTo) {
        QTextLayout::FormatRange selected{
            AsInt(selectedFrom - firstShown_), AsInt(selectedTo - selectedFrom), {}};
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections);
    if (cursorShown_ && hasFocus())
        layout.drawCursor(&painter, origin, AsInt(cursorPosition() - firstShown_ + preeditCursor_),
                          CursorWidth());
}

void LineField::keyPressEvent(QKeyEvent* event) {
    // Commands are tried before text, so a key bound to one is not typed as well.
    if (HandleEditingKey(event)) return event->accept();
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Like insert, but marked as typing, so that LineText can tell it from a paste or a drop.
        Run([&] {
            return content_.Replace(selectionStart(), selectionEnd(), text, LineText::Run::Typing);
        });
        return event->accept();
    }
    // Keys the field has no use for, such as Enter, whose text is not printable, go on to the
    // parent widget.
    event->ignore();
}

bool LineField::HandleEditingKey(QKeyEvent* event) {
    for (const CursorKey& move : kCursorKeys) {
        if (event->matches(move.key)) {
            MoveCursor(move.to(text(), cursorPosition()), move.select);
            return true;
        }
    }
    const auto is = [event](Key key) { return event->matches(key); };
    if (is(Key::Undo)) {
        undo();
    } else if (is(Key::Redo)) {
        redo();
    } else if (is(Key::SelectAll)) {
        selectAll();
    } else if (is(Key::Copy)) {
        copy();
    } else if (is(Key::Cut)) {
        cut();
    } else if (is(Key::Paste)) {
        paste();
    } else if (is(Key::MoveToNextChar)) {
        // With a selection, Right goes to its end and moves no further: for 2 to 5 the cursor
        // lands on 5 wherever it stood. Left likewise lands on 2.
        MoveCursor(hasSelectedText() ? selectionEnd() : NextCharacter(text(), cursorPosition()),
                   false);
    } else if (is(Key::MoveToPreviousChar)) {
        MoveCursor(
            hasSelectedText() ? selectionStart() : PreviousCharacter(text(), cursorPosition()),
            false);
    } else if (is(Key::Delete)) {
        del();
    } else if (is(Key::DeleteStartOfWord)) {
        // With no selection, selectionEnd() is the cursor, so the range runs from the previous
        // word's position to the cursor; with one, just the selection goes.
        replace(hasSelectedText() ? selectionStart() : PreviousWord(text(), cursorPosition()),
                selectionEnd(), {});
    } else if (is(Key::DeleteEndOfWord)) {
        replace(selectionStart(),
                hasSelectedText() ? selectionEnd() : NextWord(text(), cursorPosition()), {});
    } else if (is(Key::DeleteEndOfLine)) {
        replace(selectionStart(), text().size(), {});
    } else if (is(Key::DeleteCompleteLine)) {
        replace(0, text().size(), {});
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Reached with no modifier but Shift or the keypad's; other combinations fall through
        // unless a standard key above took them.
        backspace();
    } else {
        return false;
    }
    return true;
}

void LineField::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // The replacement counts from the cursor and can start before it: at cursor 8, a start of
        // -3 and length 3 replace 5 to 8. Without a replacement the committed text takes the
        // selection's place.
        const qsizetype start = event->replacementLength() > 0
                                    ? cursorPosition() + event->replacementStart()
                                    : selectionStart();
        const qsizetype end =
            event->replacementLength() > 0 ? start + event->replacementLength() : selectionEnd();
        replace(start, end, event->commitString());
    }
    // Composed text is drawn but not stored in content_, so it has no undo step; an empty string
    // ends the composition.
    preedit_ = event->preeditString();
    // Its cursor sits at the end unless the input method gives a position below.
    preeditCursor_ = preedit_.size();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) preeditCursor_ = attribute.start;
    }
    // Needed even when nothing was committed, since the composed text changes the widths that
    // decide what fits.
    KeepCursorInView();
    update();
    event->accept();
}

QVariant LineField::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Positions reported below count from here, to match the surrounding text. With the cursor at
    // 1000 in a long text, from is 744 and the cursor is reported as 256; an anchor at 0 is
    // clamped to 744 and reported as 0.
    const qsizetype from = std::max<qsizetype>(0, cursorPosition() - kSurroundingReach);
    const qsizetype to = std::min(text().size(), cursorPosition() + kSurroundingReach);
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImAnchorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return font();
        case Qt::ImSurroundingText:
            return text().mid(from, to - from);
        case Qt::ImCursorPosition:
            return QVariant::fromValue(cursorPosition() - from);
        case Qt::ImAnchorPosition:
            return QVariant::fromValue(std::clamp(content_.Anchor(), from, to) - from);
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImTextBeforeCursor:
            return text().mid(from, cursorPosition() - from);
        case Qt::ImTextAfterCursor:
            return text().mid(cursorPosition(), to - cursorPosition());
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void LineField::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A third click in time and near the double click. It leaves selectingWithMouse_ unset, so a
    // slight move of the mouse does not shrink the selection again.
    if (event->button() == Qt::LeftButton && tripleClick_.isActive() &&
        (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
    } else if (event->button() == Qt::LeftButton) {
        MoveCursor(positionAt(at), event->modifiers() & Qt::ShiftModifier);
        selectingWithMouse_ = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // Ends the selection first, so that the paste inserts at the click and does not replace
        // what was selected.
        MoveCursor(positionAt(at), false);
        paste(QClipboard::Selection);
    }
}

void LineField::mouseMoveEvent(QMouseEvent* event) {
    // The flag is set by a plain press and not by a double click, so moving the mouse during a
    // double click keeps the word selected.
    if (selectingWithMouse_ && (event->buttons() & Qt::LeftButton))
        MoveCursor(positionAt(event->position().toPoint()), true);
}

void LineField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selectingWithMouse_ = false;
    // Where the platform has a separate mouse selection, as X11 does, selected text is offered
    // there for a middle click; an empty selection leaves it as it was.
    if (QGuiApplication::clipboard()->supportsSelection()) copy(QClipboard::Selection);
}

void LineField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [start, end] = WordAround(text(), positionAt(event->position().toPoint()));
    setSelection(start, end);
    if (QGuiApplication::clipboard()->supportsSelection()) copy(QClipboard::Selection);
    // Qt sends this event in place of the second press, so the next press within the interval is
    // the third click, which mousePressEvent looks for.
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

void LineField::contextMenuEvent(QContextMenuEvent* event) {
    // QLineEdit's own entries and words, so that they read as in any other field.
    const auto words = [](const char* text) {
        return QCoreApplication::translate("QLineEdit", text);
    };
    // Whether the clipboard holds a text is known without fetching it, which can take as
    // long as a paste.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = clipboard && clipboard->hasText();
    QMenu menu(this);
    menu.addAction(words("&Undo"), QKeySequence::Undo, this, &LineField::undo)
        ->setEnabled(content_.CanUndo());
    menu.addAction(words("&Redo"), QKeySequence::Redo, this, &LineField::redo)
        ->setEnabled(content_.CanRedo());
    menu.addSeparator();
    menu.addAction(words("Cu&t"), QKeySequence::Cut, this, &LineField::cut)
        ->setEnabled(hasSelectedText());
    // A lambda, because a pointer to copy would lose its default clipboard mode; paste below needs
    // the same.
    menu.addAction(words("&Copy"), QKeySequence::Copy, this, [this] { copy(); })
        ->setEnabled(hasSelectedText());
    menu.addAction(words("&Paste"), QKeySequence::Paste, this, [this] { paste(); })
        ->setEnabled(canPaste);
    menu.addAction(words("Delete"), this, &LineField::del)->setEnabled(hasSelectedText());
    menu.addSeparator();
    menu.addAction(words("Select All"), QKeySequence::SelectAll, this, &LineField::selectAll)
        ->setEnabled(!text().isEmpty());
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void LineField::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void LineField::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void LineField::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    // Ends the selection and puts the cursor at the drop point, so that insert adds the text
    // there.
    MoveCursor(positionAt(event->position().toPoint()), false);
    insert(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void LineField::focusInEvent(QFocusEvent* event) {
    // Tabbing into a field selects its text, so that typing replaces it.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    RestartBlinking();
    QWidget::focusInEvent(event);
}

void LineField::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // The selection is dropped on leaving the field, but kept when the window is deactivated or a
    // popup opens: the context menu's Cut and Copy still need it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        setCursorPosition(cursorPosition());
    // Has to follow setCursorPosition, whose Show calls RestartBlinking and turns the cursor on
    // again.
    blink_.stop();
    cursorShown_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void LineField::resizeEvent(QResizeEvent* event) {
    KeepCursorInView();
    QWidget::resizeEvent(event);
}

void LineField::changeEvent(QEvent* event) {
    // These can change the widths or the text area, so what fits is worked out anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutDirectionChange) {
        KeepCursorInView();
        update();
    }
    QWidget::changeEvent(event);
}

void LineField::timerEvent(QTimerEvent* event) {
    // QBasicTimer repeats, so it is stopped at its first tick, which ends the time for a third
    // click.
    if (event->timerId() == tripleClick_.timerId()) return tripleClick_.stop();
    if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
    cursorShown_ = !cursorShown_;
    update();
}

void LineField::RestartBlinking() {
    cursorShown_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers on and off together, so 1000 ms toggles every 500. Below 2 the half
    // would be 0 and the timer would fire without pause; the cursor then stays lit.
    if (hasFocus() && flashTime >= 2)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
}

}  // namespace forms
