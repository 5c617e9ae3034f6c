/*
 * Turns code points, each given a font and a bidi level, into glyphs ready to be drawn from left
 * to right. ResolveLevels works on a whole paragraph and produces levels in the form that Shape
 * takes. Shape cuts its text into runs of equal font, level and script, puts the runs in visual
 * order, then passes them one by one through a HarfBuzz buffer that each thread keeps for itself.
 * Clusters stay indexes into the text given to Shape, whatever order the glyphs come out in.
 */
#include "platform/ui/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <string>

#include "platform/core/Assert.h"
#include "platform/ui/Font.h"

namespace platform {

namespace {

// Covers the code points first..end-1. A run with a null font still takes its place in the
// reordering but gives no glyphs.
struct Run {
    int first, end;
    Font* font;
    uint8_t level;
    hb_script_t script;
};

// One buffer reused for every run (text is laid out on the frame loop's thread, and tests on theirs).
hb_buffer_t* Buffer() {
    struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    };
    thread_local Holder holder;
    return holder.buffer;
}

bool IsRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Each code point's script, with those of no script of their own (spaces, digits, marks) taking the
// script of what precedes them, or at the start what follows.
void Scripts(std::u32string_view text, std::vector<hb_script_t>& scripts) {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    scripts.resize(text.size());
    // Code points before the first real script stay Common in this pass, which marks them for the
    // backward pass below.
    hb_script_t current = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < text.size(); ++i) {
        const hb_script_t s = hb_unicode_script(funcs, text[i]);
        if (IsRealScript(s)) current = s;
        scripts[i] = IsRealScript(s) ? s : current;
    }
    // For "12 " followed by Hebrew letters, the walk from the end gives the digits and the space
    // the Hebrew script. Text with no real script at all, such as "123", becomes Latin.
    hb_script_t next = HB_SCRIPT_LATIN;
    for (size_t i = text.size(); i-- > 0;) {
        if (IsRealScript(scripts[i])) next = scripts[i];
        else scripts[i] = next;
    }
}

}  // namespace

uint8_t TextShaper::ResolveLevels(std::u32string_view paragraph, std::vector<uint8_t>& levels) {
    const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
    // Every early return below leaves these zeros standing, a valid left-to-right answer.
    levels.assign(paragraph.size(), 0);
    if (n == 0) return 0;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> resolved(paragraph.size());
    fribidi_get_bidi_types(chars, n, types.data());
    bool anyRightToLeft = false;
    // Isolates and explicit marks count too, because they can change levels without any
    // right-to-left letter.
    for (FriBidiCharType t : types) anyRightToLeft |= FRIBIDI_IS_RTL(t) || FRIBIDI_IS_ISOLATE(t) || FRIBIDI_IS_EXPLICIT(t);
    if (!anyRightToLeft) return 0;  // the common case needs no more
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    // A neutral direction lets fribidi decide from the first strong character; it writes its
    // decision back here for the return value.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, resolved.data()) == 0)
        return 0;
    for (size_t i = 0; i < paragraph.size(); ++i) levels[i] = static_cast<uint8_t>(resolved[i]);
    return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

void TextShaper::Shape(std::u32string_view text, std::span<Font* const> fonts, std::span<const uint8_t> levels,
                       uint8_t paragraphLevel, int pixelSize, std::vector<ShapedGlyph>& out) {
    PLATFORM_ASSERT(fonts.size() == text.size() && levels.size() == text.size(),
                    "TextShaper::Shape(): one font and one level per code point");
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    // Tabs are shaped as spaces; white space at the end takes the paragraph's direction (rule L1).
    std::u32string shaped(text);
    std::vector<uint8_t> level(levels.begin(), levels.end());
    for (char32_t& c : shaped)
        if (c == U'\t') c = U' ';
    // Runs after tabs have become spaces, so trailing tabs are caught too. With a Latin word at
    // level 2 in a paragraph of level 1, the space after it drops to 1 and ends up to the left of
    // the word.
    for (int i = n; i-- > 0 && shaped[static_cast<size_t>(i)] == U' ';) level[static_cast<size_t>(i)] = paragraphLevel;
    std::vector<hb_script_t> scripts;
    Scripts(shaped, scripts);

    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!runs.empty() && runs.back().font == fonts[k] && runs.back().level == level[k] &&
            runs.back().script == scripts[k]) {
            runs.back().end = i + 1;
        } else {
            runs.push_back({i, i + 1, fonts[k], level[k], scripts[k]});
        }
    }
    // Rule L2: from the highest level down to the lowest odd one, reverse every stretch of runs at
    // that level or above.
    uint8_t highest = 0, lowestOdd = 255;
    // Without an odd level lowestOdd stays 255 and the loop below reverses nothing.
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses B C D, giving
    // A D C B E. Moving whole runs is enough, since HarfBuzz returns the glyphs of a right-to-left
    // run already in visual order.
    for (int l = highest; l >= lowestOdd && l > 0; --l) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < l) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= l) ++j;
            std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }

    hb_buffer_t* buffer = Buffer();
    for (const Run& run : runs) {
        if (!run.font) continue;
        // This also clears direction, script and language, so they are set again for each run.
        hb_buffer_clear_contents(buffer);
        // The whole text is the context, so letters join across a change of font or script.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(shaped.data()), n,
                            static_cast<unsigned int>(run.first), run.end - run.first);
        const bool rtl = run.level % 2 == 1;
        hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.script);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(run.font->ShapingFont(pixelSize), buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned int g = 0; g < count; ++g) {
            ShapedGlyph glyph;
            glyph.font = run.font;
            // After shaping, HarfBuzz's codepoint field holds a glyph index, no longer a
            // character.
            glyph.glyphIndex = infos[g].codepoint;
            // HarfBuzz counts clusters from the start of the whole text, not of the run, so no
            // offset by run.first is needed.
            glyph.cluster = static_cast<int>(infos[g].cluster);
            // Positions come in 64ths of a pixel: 640 is 10 pixels.
            glyph.advance = static_cast<float>(positions[g].x_advance) / 64.0f;
            // Looks in the original text, since the shaped copy has a space where the tab was.
            if (text[static_cast<size_t>(glyph.cluster)] == U'\t') glyph.advance *= 4;
            glyph.xOffset = static_cast<float>(positions[g].x_offset) / 64.0f;
            glyph.yOffset = static_cast<float>(positions[g].y_offset) / 64.0f;
            glyph.rightToLeft = rtl;
            out.push_back(glyph);
        }
    }
}

}  // namespace platform
