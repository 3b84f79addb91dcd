#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace forms {

// The text of a single-line field, its cursor and selection, and the edits that can be
// undone. Like the platform's single-line field, it never holds a line break or a zero
// character: whatever is put in keeps only what comes before the first of them.
class LineText {
public:
    // What an edit did: `removed` was at `position`, and `inserted` took its place.
    struct Change {
        qsizetype position;
        QString removed;
        QString inserted;
    };

    const QString& Text() const { return text_; }
    qsizetype Cursor() const { return cursor_; }
    qsizetype Anchor() const { return anchor_; }
    qsizetype SelectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype SelectionEnd() const { return std::max(anchor_, cursor_); }
    bool HasSelection() const { return anchor_ != cursor_; }
    QString SelectedText() const;

    // The selection runs from the anchor to the cursor; both are kept within the text.
    void Select(qsizetype anchor, qsizetype cursor);

    // The runs of edits that QLineEdit takes back in one undo.
    enum class Run { None, Typing, Backspacing, Deleting };

    // Puts `text` in place of [start, end) and the cursor after it, as one edit that can
    // be undone; edits of one run that follow one another make one edit, until the cursor
    // moves or another edit comes between. Nothing when nothing changes.
    std::optional<Change> Replace(qsizetype start, qsizetype end, const QString& text,
                                  Run run = Run::None);
    // Replaces the whole text, with the cursor at its end, and forgets every edit.
    Change Reset(const QString& text);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }
    // Each takes the cursor and selection back to where the edit left or found them.
    std::optional<Change> Undo();
    std::optional<Change> Redo();

private:
    struct Edit {
        Change change;
        qsizetype anchorBefore;
        qsizetype cursorBefore;
    };

    Change Apply(Change change);
    // Adds `change` to the last edit, when it goes on with it.
    bool GoOn(Run run, const Change& change);

    QString text_;
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;
    std::vector<Edit> edits_;
    std::size_t done_ = 0;  // edits_[0, done_) are applied; the rest can be redone
    Run run_ = Run::None;   // the run that the last edit is, while the next may go on with it
};

}  // namespace forms
