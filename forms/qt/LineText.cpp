/*
 * Edits a single line of text and keeps the history for undo. Replace, Reset, Undo and Redo all
 * change the text through Apply, which also collapses the selection and ends the current run.
 * edits_ is split by done_: Undo steps back over it, Redo forward, and a new edit cuts off what
 * was undone.
 */
#include "forms/qt/LineText.h"

namespace forms {
namespace {

// "ab\r\ncd" gives "ab"; text without a break or zero is returned whole.
QString FirstLineOf(const QString& text) {
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull();
    });
    return end == text.end() ? text : text.left(end - text.begin());
}

}  // namespace

QString LineText::SelectedText() const {
    return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LineText::Select(qsizetype anchor, qsizetype cursor) {
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    cursor = std::clamp<qsizetype>(cursor, 0, text_.size());
    if (cursor != cursor_) run_ = Run::None;
    cursor_ = cursor;
}

std::optional<LineText::Change> LineText::Replace(qsizetype start, qsizetype end,
                                                  const QString& text, Run run) {
    start = std::clamp<qsizetype>(start, 0, text_.size());
    // A reversed range becomes an empty one at start, so the text is inserted there.
    end = std::clamp(end, start, text_.size());
    Change change{start, text_.mid(start, end - start), FirstLineOf(text)};
    if (change.removed.isEmpty() && change.inserted.isEmpty()) return std::nullopt;
    // Undone edits go first, so that edits_.back() in GoOn is the last applied one.
    edits_.resize(done_);
    if (!GoOn(run, change)) {
        edits_.push_back({change, anchor_, cursor_});
        ++done_;
    }
    Change applied = Apply(std::move(change));
    // Apply has just cleared the run, so it can be set only now.
    run_ = run;
    return applied;
}

bool LineText::GoOn(Run run, const Change& change) {
    // run_ is other than None only after a Replace, so past this line edits_ is not empty.
    if (run == Run::None || run != run_) return false;
    Change& last = edits_.back().change;
    if (run == Run::Typing && change.removed.isEmpty() &&
        change.position == last.position + last.inserted.size()) {
        last.inserted += change.inserted;
        return true;
    }
    // With "abc", backspacing "c" at 2 and then "b" at 1 joins, as 1 + 1 == 2, into "bc" removed
    // at 1.
    if (run == Run::Backspacing && change.inserted.isEmpty() &&
        change.position + change.removed.size() == last.position) {
        last.position = change.position;
        last.removed.prepend(change.removed);
        return true;
    }
    if (run == Run::Deleting && change.inserted.isEmpty() && change.position == last.position) {
        last.removed += change.removed;
        return true;
    }
    return false;
}

LineText::Change LineText::Reset(const QString& text) {
    edits_.clear();
    done_ = 0;
    return Apply({0, text_, FirstLineOf(text)});
}

std::optional<LineText::Change> LineText::Undo() {
    if (!CanUndo()) return std::nullopt;
    const Edit& edit = edits_[--done_];
    Change undone = Apply({edit.change.position, edit.change.inserted, edit.change.removed});
    // Must follow Apply, which moves the cursor, and is clamped to the restored text.
    Select(edit.anchorBefore, edit.cursorBefore);
    return undone;
}

std::optional<LineText::Change> LineText::Redo() {
    if (!CanRedo()) return std::nullopt;
    return Apply(edits_[done_++].change);
}

LineText::Change LineText::Apply(Change change) {
    // Taking a paste into an empty field shares it rather than copying it.
    if (text_.isEmpty())
        text_ = change.inserted;
    else
        text_.replace(change.position, change.removed.size(), change.inserted);
    cursor_ = anchor_ = change.position + change.inserted.size();
    run_ = Run::None;
    return change;
}

}  // namespace forms
