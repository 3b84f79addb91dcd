#pragma once

#include <QString>
#include <utility>

namespace forms {

// Where the cursor goes from `position` in `text`. Each step reads only the text near the
// position, so it costs the same in a field of any length.
//
// A character is a grapheme cluster: a letter with its combining marks, a surrogate pair.
// A cluster longer than 64 code units, which no language writes, is stepped through in
// pieces. A word step goes to the start of the next or the previous word, or to the end.
qsizetype NextCharacter(const QString& text, qsizetype position);
qsizetype PreviousCharacter(const QString& text, qsizetype position);
qsizetype NextWord(const QString& text, qsizetype position);
qsizetype PreviousWord(const QString& text, qsizetype position);

// The character that `position` falls inside, as [start, end); a position between two
// characters is both ends.
std::pair<qsizetype, qsizetype> CharacterAround(const QString& text, qsizetype position);

// The word around `position`, as [start, end), for a double click.
std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position);

}  // namespace forms
