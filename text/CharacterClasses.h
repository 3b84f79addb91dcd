#pragma once

namespace text {

// Characters that untrusted text never shows as they are, because they are invisible or
// can drive a terminal or disguise the text: controls, format characters, the line and
// paragraph separators, every space but U+0020 (which a no-break space would pass for), every
// default-ignorable code point (Hangul fillers, U+034F, variation selectors, tags, ...),
// noncharacters and surrogates.
bool IsEscaped(char32_t code);

// Characters that can reorder the sentence around them: right-to-left letters, Arabic
// digits and the explicit directional marks, embeddings, overrides and isolates.
bool IsDirectional(char32_t code);

}  // namespace text
