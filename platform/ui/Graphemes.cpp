/*
 * Splits text into grapheme clusters by giving each code point a break class and walking the text
 * once, deciding before each code point whether it joins the one in front. Most rules need just
 * the two neighbouring classes; conjuncts, emoji sequences and flags also need a little state
 * carried along the walk. Previous and Next mark the whole text again on each call and then step
 * to the nearest start, so nothing is kept between calls.
 */
#include "platform/ui/Graphemes.h"

#include <hb.h>

#include <algorithm>

namespace platform {

namespace {

enum class Kind { Other, CR, LF, Control, Extend, ZWJ, SpacingMark, RegionalIndicator, L, V, T, LV, LVT, Pictographic };

hb_unicode_funcs_t* Funcs() { return hb_unicode_funcs_get_default(); }

// The explicit ranges must come before the category switch. ZWJ, U+200C and the tag characters are
// format characters and would otherwise end up as Control, which breaks on both sides instead of
// joining.
Kind KindOf(char32_t c) {
    if (c == U'\r') return Kind::CR;
    if (c == U'\n') return Kind::LF;
    if (c == 0x200D) return Kind::ZWJ;
    if (c == 0x200C || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) return Kind::Extend;
    if (c >= 0x1F1E6 && c <= 0x1F1FF) return Kind::RegionalIndicator;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Kind::L;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Kind::V;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Kind::T;
    // Precomposed Hangul syllables come in runs of 28, the first without a trailing consonant.
    // U+AC00 gives remainder 0 and is LV; U+AC01 gives 1 and is LVT, which a further vowel can't
    // join.
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Kind::LV : Kind::LVT;
    switch (hb_unicode_general_category(Funcs(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return Kind::Extend;
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
            return Kind::SpacingMark;
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
            return Kind::Control;
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            // Format characters (direction marks and isolates, the BOM) stand alone; the joiners and
            // tags were taken above, and the Arabic number signs that lead what follows are bases here.
            return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 ||
                           c == 0x08E2 || c == 0x110BD || c == 0x110CD
                       ? Kind::Other
                       : Kind::Control;
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_SYMBOL:
            if ((c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF)) return Kind::Pictographic;
            return Kind::Other;
        default:
            return Kind::Other;
    }
}

// Scripts whose viramas join consonants into one conjunct (the InCB=Linker characters of Unicode 15.1).
bool IsConjunctLinker(char32_t c) {
    if (hb_unicode_combining_class(Funcs(), c) != HB_UNICODE_COMBINING_CLASS_VIRAMA) return false;
    switch (hb_unicode_script(Funcs(), c)) {
        case HB_SCRIPT_DEVANAGARI:
        case HB_SCRIPT_BENGALI:
        case HB_SCRIPT_GUJARATI:
        case HB_SCRIPT_ORIYA:
        case HB_SCRIPT_TELUGU:
        case HB_SCRIPT_MALAYALAM:
            return true;
        default:
            return false;
    }
}

bool IsLetter(char32_t c) { return hb_unicode_general_category(Funcs(), c) == HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER; }

}  // namespace

void Graphemes::MarkStarts(std::u32string_view text, std::vector<uint8_t>& starts) {
    const size_t n = text.size();
    // One entry more than there are code points, all set to 1. The loop writes only 1 to n - 1, so
    // the first position and the end stay starts.
    starts.assign(n + 1, 1);
    if (n == 0) return;
    Kind previous = KindOf(text[0]);
    // What the rules look back on: the pictographic base before Extend* ZWJ, a linker after the
    // consonant of a conjunct, how many regional indicators run up to here.
    bool pictographicBeforeZwj = previous == Kind::Pictographic;
    bool linkerPending = false;
    // The last letter a linker could attach to; 0 means there is none.
    char32_t conjunctScriptChar = IsLetter(text[0]) ? text[0] : 0;
    int regionalRun = previous == Kind::RegionalIndicator ? 1 : 0;
    for (size_t i = 1; i < n; ++i) {
        const char32_t c = text[i];
        const Kind kind = KindOf(c);
        bool join = false;
        // The first rule that matches decides, so the order counts: CR LF has to be tested before
        // the rule that breaks after every control.
        if (previous == Kind::CR && kind == Kind::LF) join = true;  // GB3
        else if (previous == Kind::CR || previous == Kind::LF || previous == Kind::Control) join = false;  // GB4
        else if (kind == Kind::CR || kind == Kind::LF || kind == Kind::Control) join = false;              // GB5
        else if (previous == Kind::L && (kind == Kind::L || kind == Kind::V || kind == Kind::LV || kind == Kind::LVT))
            join = true;  // GB6
        else if ((previous == Kind::LV || previous == Kind::V) && (kind == Kind::V || kind == Kind::T)) join = true;  // GB7
        else if ((previous == Kind::LVT || previous == Kind::T) && kind == Kind::T) join = true;  // GB8
        else if (kind == Kind::Extend || kind == Kind::ZWJ || kind == Kind::SpacingMark) join = true;  // GB9, GB9a
        else if (linkerPending && IsLetter(c) &&
                 hb_unicode_script(Funcs(), c) == hb_unicode_script(Funcs(), conjunctScriptChar))
            join = true;  // GB9c
        else if (previous == Kind::ZWJ && pictographicBeforeZwj && kind == Kind::Pictographic) join = true;  // GB11
        else if (previous == Kind::RegionalIndicator && kind == Kind::RegionalIndicator && regionalRun % 2 == 1)
            join = true;  // GB12, GB13
        starts[i] = join ? 0 : 1;

        // A linker counts only after a letter, and marks or ZWJ in between keep the state. For
        // U+0915 U+094D U+0937 the letter is remembered, the virama sets linkerPending, and the
        // second letter of the same script joins: the starts are 1, 0, 0, 1. That letter then
        // becomes the base for a further linker.
        if (IsConjunctLinker(c)) {
            linkerPending = conjunctScriptChar != 0;
        } else if (IsLetter(c)) {
            linkerPending = false;
            conjunctScriptChar = c;
        } else if (kind != Kind::Extend && kind != Kind::ZWJ) {
            linkerPending = false;
            conjunctScriptChar = 0;
        }
        // Extend and ZWJ leave the flag alone, so an emoji with a skin tone still counts as the
        // base when the ZWJ after it meets the next emoji.
        if (kind == Kind::Pictographic) pictographicBeforeZwj = true;
        else if (kind != Kind::Extend && kind != Kind::ZWJ) pictographicBeforeZwj = false;
        // An odd run means the previous indicator still lacks its partner. Four in a row give the
        // starts 1, 0, 1, 0: two flags.
        regionalRun = kind == Kind::RegionalIndicator ? regionalRun + 1 : 0;
        previous = kind;
    }
}

// The index is lowered before it is tested, so a call moves at least one place unless it is at 0.
// From inside a character it lands on that character's own start. With "e", U+0301, "x" the starts
// are 1, 0, 1, 1 and index 2 goes to 0.
int Graphemes::Previous(std::u32string_view text, int index) {
    std::vector<uint8_t> starts;
    MarkStarts(text, starts);
    index = std::clamp(index, 0, static_cast<int>(text.size()));
    while (index > 0 && !starts[static_cast<size_t>(--index)]) {
    }
    return index;
}

// The mirror of Previous: the end is marked as a start, so the loop stops there at the latest.
// From inside a character it goes to the end of that character.
int Graphemes::Next(std::u32string_view text, int index) {
    std::vector<uint8_t> starts;
    MarkStarts(text, starts);
    const int n = static_cast<int>(text.size());
    index = std::clamp(index, 0, n);
    while (index < n && !starts[static_cast<size_t>(++index)]) {
    }
    return index;
}

}  // namespace platform

