#pragma once
// User-perceived characters (grapheme clusters): a base with its marks ("हि" is ह and its vowel sign),
// a Devanagari conjunct, a Hangul syllable of jamo, an emoji sequence joined by ZWJ, a flag's pair of
// regional indicators, CR LF. The caret stops only between them, and Backspace and Delete remove a
// whole one. The rules follow Unicode's extended grapheme clusters (UAX #29) with the properties
// HarfBuzz's Unicode functions give; a Prepend character is taken as a base of its own.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class Graphemes {
public:
    // starts[i] is 1 where a user-perceived character begins at code point i, for i in 0..length
    // (the end counts as a start, an empty text has the one start 0).
    static void MarkStarts(std::u32string_view text, std::vector<uint8_t>& starts);
    // The start of the character before `index` (0 stays 0), and the start after it (the length stays).
    static int Previous(std::u32string_view text, int index);
    static int Next(std::u32string_view text, int index);
};

}  // namespace platform
