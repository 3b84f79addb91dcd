/*
 * Drives a line of text through edits, selections, undo and redo, and checks the text, the cursor
 * and the changes reported. A test starts empty or from Holding, then edits through Replace, whose
 * last argument can name the run an edit belongs to. Order matters within a test: an edit joins
 * the one before it only if nothing came between them.
 */
#include "forms/qt/LineText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace forms {
namespace {

// What screen readers are told of each edit is the change it reports.
MATCHER_P3(IsChange, position, removed, inserted, "") {
    // The optional is tested first, so a call that reports no change fails the match instead of
    // being dereferenced.
    return arg && arg->position == position && arg->removed == removed && arg->inserted == inserted;
}

constexpr auto kTyped = LineText::Run::Typing;

// Reset leaves nothing to undo and puts the cursor at the end of the text.
LineText Holding(const QString& text) {
    LineText content;
    content.Reset(text);
    return content;
}

TEST(LineText, ReportsWhatEachEditRemovedAndInserted) {
    LineText content = Holding("12345678");
    // A line break ends what is put in: only "ab" goes in, and the cursor lands at 2 + 2 = 4.
    EXPECT_THAT(content.Replace(2, 4, "ab\ncd"), IsChange(2, "34", "ab"));
    EXPECT_EQ(content.Text(), "12ab5678");
    EXPECT_EQ(content.Cursor(), 4);
    EXPECT_THAT(content.Undo(), IsChange(2, "ab", "34"));
    EXPECT_THAT(content.Redo(), IsChange(2, "34", "ab"));
    // The explicit length 2 keeps the zero character in the string; without it the conversion
    // would stop there and give an empty string.
    EXPECT_EQ(content.Replace(3, 3, QString::fromUtf16(u"\0x", 2)), std::nullopt)
        << "a zero character ends what is put in";
    EXPECT_THAT(content.Replace(9, 20, "9"), IsChange(8, "", "9")) << "kept within the text";
}

TEST(LineText, UndoBringsBackTheSelectionAndRedoLeavesTheCursorAfterTheEdit) {
    LineText content = Holding("12345678");
    // Selected backwards: the anchor is 6 and the cursor 2, while start and end come out ordered
    // as 2 and 6. Undo must restore this direction, not just the range.
    content.Select(6, 2);
    content.Replace(content.SelectionStart(), content.SelectionEnd(), "x");
    EXPECT_EQ(content.Text(), "12x78");
    content.Undo();
    EXPECT_EQ(content.Text(), "12345678");
    EXPECT_EQ(content.Anchor(), 6);
    EXPECT_EQ(content.Cursor(), 2);
    content.Redo();
    EXPECT_EQ(content.Anchor(), 3);
    EXPECT_EQ(content.Cursor(), 3);
    EXPECT_FALSE(content.CanRedo());
}

TEST(LineText, TypingInARowIsOneEditAndAnythingElseStartsAnother) {
    LineText content;
    for (const char* typed : {"1", "2", "3"})
        content.Replace(content.Cursor(), content.Cursor(), typed, kTyped);
    content.Replace(0, 0, "0", kTyped);  // typed elsewhere
    content.Replace(4, 4, "4");          // pasted
    EXPECT_EQ(content.Text(), "01234");
    content.Undo();
    EXPECT_EQ(content.Text(), "0123");
    content.Undo();
    EXPECT_EQ(content.Text(), "123");
    content.Undo();
    EXPECT_EQ(content.Text(), "");
    EXPECT_FALSE(content.CanUndo());
}

// Moving the cursor away and back, or taking an edit back, ends a run of typing, as in
// QLineEdit: the next undo takes back only what was typed since.
TEST(LineText, MovingTheCursorOrUndoingEndsARunOfTyping) {
    LineText content;
    content.Replace(0, 0, "1", kTyped);
    content.Replace(1, 1, "2", kTyped);
    content.Select(0, 0);
    // Back at 2, where typing stopped, so the position alone would let "3" join "12".
    content.Select(2, 2);
    content.Replace(2, 2, "3", kTyped);
    content.Replace(3, 3, "x");
    content.Undo();
    // Goes in right after the "3", but the undo in between has ended that run, so the next undo
    // takes back only the "4".
    content.Replace(3, 3, "4", kTyped);
    content.Undo();
    EXPECT_EQ(content.Text(), "123");
    content.Undo();
    EXPECT_EQ(content.Text(), "12");
    content.Undo();
    EXPECT_EQ(content.Text(), "");
    EXPECT_FALSE(content.CanUndo());
}

// Backspace after Backspace, or Delete after Delete, is taken back in one undo, as in
// QLineEdit; screen readers still hear of each character removed.
TEST(LineText, RunsOfBackspaceOrOfDeleteAreOneEditEach) {
    LineText content = Holding("123456");
    EXPECT_THAT(content.Replace(5, 6, "", LineText::Run::Backspacing), IsChange(5, "6", ""));
    EXPECT_THAT(content.Replace(4, 5, "", LineText::Run::Backspacing), IsChange(4, "5", ""));
    content.Select(0, 0);
    EXPECT_THAT(content.Replace(0, 1, "", LineText::Run::Deleting), IsChange(0, "1", ""));
    EXPECT_THAT(content.Replace(0, 1, "", LineText::Run::Deleting), IsChange(0, "2", ""));
    EXPECT_EQ(content.Text(), "34");
    // Both characters were removed at 0, so one change puts "12" back there.
    EXPECT_THAT(content.Undo(), IsChange(0, "", "12"));
    EXPECT_EQ(content.Cursor(), 0);
    // Backspacing moved left from 6 to 4; the joined change starts at 4 and the cursor returns to
    // 6.
    EXPECT_THAT(content.Undo(), IsChange(4, "", "56"));
    EXPECT_EQ(content.Cursor(), 6);
    EXPECT_FALSE(content.CanUndo());
}

TEST(LineText, AnEditAfterAnUndoDropsWhatCouldBeRedone) {
    LineText content = Holding("1");
    content.Replace(1, 1, "2");
    content.Undo();
    content.Replace(1, 1, "3");
    EXPECT_FALSE(content.CanRedo());
    EXPECT_EQ(content.Redo(), std::nullopt);
    EXPECT_EQ(content.Text(), "13");
}

TEST(LineText, ResetForgetsEveryEdit) {
    LineText content = Holding("1");
    content.Replace(1, 1, "2");
    // Wrapped because the matcher reads an optional. The whole old text counts as removed, and the
    // carriage return cuts the new one to "ab".
    EXPECT_THAT(std::optional(content.Reset("ab\rcd")), IsChange(0, "12", "ab"));
    EXPECT_FALSE(content.CanUndo());
    EXPECT_EQ(content.Cursor(), 2);
}

}  // namespace
}  // namespace forms
