/*
 * Turns code points into placed glyphs and caret positions in three passes. Analyze finds the
 * font, direction level and advance of each code point and where a line may be cut; BreakLines
 * uses these to divide the text into ranges; Place shapes each line again on its own and records
 * glyphs, caret positions and character edges. Build runs the three in that order, and the caret,
 * hit-test and selection queries read what it stored. The two measuring functions run only the
 * passes they need on local data. Positions are pixels from the rectangle's lower left corner,
 * with y upwards.
 */
#include "platform/ui/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphemes.h"

namespace platform {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Roboto's capitals are 0.711 em tall; icons fill the em square above the baseline. Icons used inside
// text are moved down so that their middle meets the middle of the capitals.
float IconOffset(int pixelSize) { return std::round(0.3555f * pixelSize - 0.5f * pixelSize); }

hb_unicode_general_category_t Category(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}

// Chinese and Japanese are written without spaces: a line may end between any two of their
// characters, but not before closing punctuation (、。」) nor after opening punctuation (「).
bool IsIdeographic(char32_t c) {
    // Hangul is not among these scripts, so Korean text breaks at its spaces like Latin text.
    switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
        case HB_SCRIPT_BOPOMOFO:
        case HB_SCRIPT_YI:
            return true;
        default:
            return false;
    }
}

// One ideographic side is enough, so a line may also end between a Latin letter and a Han
// character. Between 中 and 文 a break is allowed; between 中 and 。 the category of the second
// forbids it, and between 「 and 中 that of the first.
bool MayBreakBetween(char32_t before, char32_t after) {
    if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
    if (IsSpace(before) || IsSpace(after)) return false;  // spaces break by themselves
    const hb_unicode_general_category_t a = Category(after), b = Category(before);
    if (a == HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION || a == HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION ||
        a == HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION)
        return false;
    return b != HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION && b != HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION;
}

// A left edge of plus infinity with a right edge of minus infinity marks a code point without
// extent: the first min and max replace both, and until then left is greater than right.
constexpr float kHidden = std::numeric_limits<float>::infinity();

}  // namespace

// Works paragraph by paragraph, split at line feeds, which themselves keep no font and no advance.
// A text that ends in a line feed gets an empty last paragraph: "ab" and a line feed give 0..2 and
// 3..3. The breaks array has one entry more than the text, for a cut at its very end.
void TextLayout::Analyze(const std::u32string& text, FontFace face, int pixelSize, Analysis& a) {
    FontLibrary& library = FontLibrary::Get();
    const int n = static_cast<int>(text.size());
    a.fonts.assign(text.size(), nullptr);
    a.levels.assign(text.size(), 0);
    a.advances.assign(text.size(), 0.0f);
    a.breaks.assign(text.size() + 1, 0);
    a.paragraphs.clear();
    Graphemes::MarkStarts(text, a.graphemes);
    std::vector<uint8_t> levels;
    std::vector<ShapedGlyph> glyphs;
    std::vector<uint8_t> clusterStart;
    for (int first = 0;;) {
        int end = first;
        while (end < n && text[static_cast<size_t>(end)] != U'\n') ++end;
        Analysis::Paragraph paragraph{first, end, 0};
        if (end > first) {
            const std::u32string_view part(text.data() + first, static_cast<size_t>(end - first));
            paragraph.level = TextShaper::ResolveLevels(part, levels);
            std::copy(levels.begin(), levels.end(), a.levels.begin() + first);
            Font* previous = nullptr;
            // One font is picked for a whole grapheme, so a letter and its combining marks are not
            // split between fonts. A tab is looked up as a space.
            for (int i = first; i < end;) {
                int j = i + 1;
                while (j < end && !a.graphemes[static_cast<size_t>(j)]) ++j;
                const char32_t space = U' ';
                const std::u32string_view cluster = text[static_cast<size_t>(i)] == U'\t'
                                                        ? std::u32string_view(&space, 1)
                                                        : std::u32string_view(text.data() + i, static_cast<size_t>(j - i));
                Font* font = library.FontForCluster(face, cluster, previous);
                std::fill(a.fonts.begin() + i, a.fonts.begin() + j, font);
                previous = font;
                i = j;
            }
            glyphs.clear();
            TextShaper::Shape(part, std::span<Font* const>(a.fonts.data() + first, part.size()), levels,
                              paragraph.level, pixelSize, glyphs);
            clusterStart.assign(part.size(), 0);
            for (const ShapedGlyph& g : glyphs) {
                // Several glyphs may belong to one cluster, so their advances add up on its first
                // code point. If a font joins f and i into one glyph, f holds the whole advance, i
                // holds 0, and i is no cluster start, which forbids a cut between them.
                a.advances[static_cast<size_t>(first + g.cluster)] += g.advance;
                clusterStart[static_cast<size_t>(g.cluster)] = 1;
            }
            // A code point without a font counts as a possible cut even if shaping gave it no
            // glyph.
            for (int i = first; i < end; ++i) {
                const auto k = static_cast<size_t>(i);
                // A line may be cut only where a character starts and no glyph spans the cut.
                a.breaks[k] = a.graphemes[k] && (clusterStart[k - static_cast<size_t>(first)] || !a.fonts[k]);
            }
        }
        // The end of a paragraph is a valid cut; BreakLines reads this entry when a space is the
        // last code point before it.
        a.breaks[static_cast<size_t>(end)] = 1;
        a.paragraphs.push_back(paragraph);
        if (end >= n) break;
        first = end + 1;
    }
}

// Fills each line greedily and goes back to the last opportunity once a code point does not fit.
// Lines are half-open ranges that follow each other without gaps, so a line feed or the space at a
// cut belongs to the line it ends. With advances of 10 and a width of 35, "ab cd" overflows at c
// (30 + 10) and is cut after the space: the first line is 0..3 with width 20, the second starts at
// 3.
void TextLayout::BreakLines(const std::u32string& text, const Analysis& a, bool wrap, float width,
                            std::vector<Line>& lines) {
    lines.clear();
    const int n = static_cast<int>(text.size());
    auto at = [&](int i) { return text[static_cast<size_t>(i)]; };
    auto advance = [&](int i) { return a.advances[static_cast<size_t>(i)]; };
    int start = 0;
    while (start <= n) {
        Line line;
        line.first = start;
        float x = 0;
        float widthAtBreak = 0;
        int breakEnd = -1;  // where the line ends when cut at the last opportunity seen
        int i = start;
        bool hardBreak = false;
        for (; i < n; ++i) {
            const char32_t c = at(i);
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            // Noted before the overflow test, so that the character about to overflow can itself
            // start the next line; x is still the width of what precedes it.
            if (i > start && a.breaks[static_cast<size_t>(i)] && MayBreakBetween(at(i - 1), c)) {
                breakEnd = i;
                widthAtBreak = x;
            }
            const float w = advance(i);
            // Spaces do not overflow but hang past the edge, and the first code point of a line is
            // accepted whatever its width. The 0.01 absorbs rounding in the sum of advances. A
            // width of 0 turns wrapping off.
            if (wrap && width > 0 && x + w > width + 0.01f && i > start && !IsSpace(c)) {
                if (breakEnd > start) {
                    line.end = breakEnd;
                    line.width = widthAtBreak;
                } else {
                    // No opportunity: cut the word at the last character that fits, or after the first
                    // when not even that does.
                    int cut = i;
                    while (cut > start && !a.breaks[static_cast<size_t>(cut)]) --cut;
                    // Ending at the start would give an empty line and the loop would not advance,
                    // so the line takes its whole first character although it is too wide.
                    if (cut == start) {
                        cut = start + 1;
                        while (cut < n && !a.breaks[static_cast<size_t>(cut)]) ++cut;
                    }
                    line.end = cut;
                    line.width = 0;
                    // Summed afresh, because x runs up to the overflowing code point and the cut
                    // may lie before it.
                    for (int k = start; k < cut; ++k) line.width += advance(k);
                }
                break;
            }
            // A space that carries a combining mark is no opportunity. Of two spaces in a row only
            // the second is left out of the width, which matches the single hanging space in
            // Place.
            if (IsSpace(c) && a.breaks[static_cast<size_t>(i + 1)]) {
                widthAtBreak = x;  // a line ending here does not count its space
                breakEnd = i + 1;
            }
            x += w;
        }
        if (i >= n || hardBreak) {
            // The line feed stays in the range of its line but adds nothing to the width.
            line.end = hardBreak ? i + 1 : n;
            line.width = x;
            lines.push_back(line);
            if (!hardBreak) break;
            start = i + 1;
            if (start == n) {
                // A final line feed opens an empty last line (the caret can stand there).
                Line last;
                last.first = last.end = n;
                lines.push_back(last);
                break;
            }
            continue;
        }
        lines.push_back(line);
        start = line.end;
    }
    if (lines.empty()) lines.push_back(Line{});
}

// The analysis is kept as a member because Place reads it, and so do the caret queries after the
// build.
void TextLayout::Build(const std::u32string& text, const Settings& s) {
    FontLibrary& library = FontLibrary::Get();
    Analyze(text, s.face, s.pixelSize, m_analysis);
    BreakLines(text, m_analysis, s.wrap, s.width, m_lines);

    m_ascender = m_descender = m_lineHeight = 0;
    if (Font* font = library.GetFont(s.face)) {
        const FontMetrics& m = font->Metrics(s.pixelSize);
        m_ascender = m.ascender;
        m_descender = m.descender;
        m_lineHeight = m.lineHeight * s.lineSpacing;
    } else {
        // Without a font the lines still get a height, so carets and line positions stay usable.
        m_ascender = static_cast<float>(s.pixelSize);
        m_lineHeight = static_cast<float>(s.pixelSize) * s.lineSpacing;
    }
    // Rasterising a glyph may clear a full atlas; then the glyphs placed before it are placed again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before placing, so that a clear during Place shows as a difference. If the second
        // attempt clears the atlas too, the loop ends with the older number, and Text::Layout sees
        // the mismatch and builds again at its next call.
        m_atlasGeneration = library.Atlas().Generation();
        Place(text, s);
        if (library.Atlas().Generation() == m_atlasGeneration) break;
    }
}

// Each line is shaped again because glyphs at its ends can differ from those in the whole
// paragraph, where they could join or kern with a neighbour now on another line. The line widths
// from BreakLines only decide whether to shorten; they are then replaced by the shaped ones.
void TextLayout::Place(const std::u32string& text, const Settings& s) {
    FontLibrary& library = FontLibrary::Get();
    const Analysis& a = m_analysis;
    const int n = static_cast<int>(text.size());
    // Left null when the label's own face is Icons, so that the downward shift applies only to
    // icons inside other text.
    const Font* icons = s.face != FontFace::Icons ? library.GetFont(FontFace::Icons) : nullptr;
    const bool mayShorten = s.ellipsis && !s.wrap && s.width > 0;
    const char32_t dots = U'\u2026';
    Font* dotsFont = mayShorten ? library.FontForCluster(s.face, std::u32string_view(&dots, 1), nullptr) : nullptr;
    float dotsAdvance = 0;
    if (dotsFont) {
        m_shaped.clear();
        Font* const fonts[1] = {dotsFont};
        const uint8_t levels[1] = {0};
        TextShaper::Shape(std::u32string_view(&dots, 1), fonts, levels, 0, s.pixelSize, m_shaped);
        for (const ShapedGlyph& g : m_shaped) dotsAdvance += g.advance;
    }
    m_shortened = false;

    const int lineCount = static_cast<int>(m_lines.size());
    // Three lines with a line height of 24, an ascender of 19 and a descender of -5 make 2 * 24 +
    // 24 = 72. In a height of 100, a fraction of 0.5 then puts the top at 86, which leaves 14
    // above and 14 below.
    const float blockHeight = (lineCount - 1) * m_lineHeight + (m_ascender - m_descender);
    const float vfrac = VerticalFractionFromTop(s.alignment);
    const float top = s.height - (s.height - blockHeight) * vfrac;
    const float hfrac = HorizontalFraction(s.alignment);

    m_contentWidth = 0;
    m_contentHeight = blockHeight;
    m_glyphs.clear();
    // The extra entry is for the caret after the last code point. Line feeds and characters
    // replaced by the ellipsis keep the hidden edges, so a selection skips them.
    m_caretX.assign(text.size() + 1, 0.0f);
    m_left.assign(text.size() + 1, kHidden);
    m_right.assign(text.size() + 1, -kHidden);

    std::u32string lineText;
    std::vector<Font*> lineFonts;
    std::vector<uint8_t> lineLevels;
    std::vector<float> x0, x1;
    std::vector<uint8_t> rtl;
    std::vector<int> clusterOf;
    // Lines and paragraphs both run in text order, so this index only moves forward.
    size_t paragraph = 0;
    for (int li = 0; li < lineCount; ++li) {
        Line& line = m_lines[static_cast<size_t>(li)];
        const int first = line.first;
        const int contentEnd = line.end > first && text[static_cast<size_t>(line.end - 1)] == U'\n' ? line.end - 1 : line.end;
        while (paragraph + 1 < a.paragraphs.size() && a.paragraphs[paragraph].end < first) ++paragraph;
        const uint8_t paragraphLevel = a.paragraphs.empty() ? 0 : a.paragraphs[paragraph].level;
        auto nextBreak = [&](int i) {
            do ++i;
            while (i < contentEnd && !a.breaks[static_cast<size_t>(i)]);
            return i;
        };
        auto trimSpaces = [&](int shown) {
            while (shown > first && IsSpace(text[static_cast<size_t>(shown - 1)])) --shown;
            return shown;
        };

        // The code points drawn: all of the line, or as many whole characters as leave room for the
        // ellipsis, without the spaces before it.
        int shown = contentEnd;
        const bool cut = dotsFont && line.width > s.width + 0.01f;
        if (cut) {
            // An estimate from the advances of the whole paragraph. With a width of 50, an
            // ellipsis of 10 and characters of 12, three fit (36 + 10) and a fourth does not (48 +
            // 10).
            float width = 0;
            shown = first;
            while (shown < contentEnd) {
                const int next = nextBreak(shown);
                float w = 0;
                for (int k = shown; k < next; ++k) w += a.advances[static_cast<size_t>(k)];
                if (width + w + dotsAdvance > s.width + 0.01f) break;
                width += w;
                shown = next;
            }
            shown = trimSpaces(shown);
            m_shortened = true;
        }
        float total = 0;
        for (;;) {
            const auto count = static_cast<size_t>(shown - first);
            lineText.assign(text, static_cast<size_t>(first), count);
            lineFonts.assign(a.fonts.begin() + first, a.fonts.begin() + shown);
            lineLevels.assign(a.levels.begin() + first, a.levels.begin() + shown);
            if (cut) {
                lineText.push_back(dots);
                lineFonts.push_back(dotsFont);
                // The ellipsis takes the level of the paragraph, which puts it at the reading end
                // of the line: at the left in a right-to-left paragraph.
                lineLevels.push_back(paragraphLevel);
            }
            m_shaped.clear();
            TextShaper::Shape(lineText, lineFonts, lineLevels, paragraphLevel, s.pixelSize, m_shaped);
            total = 0;
            for (const ShapedGlyph& g : m_shaped) total += g.advance;
            // Shaped as a whole the cut line may come out wider than its parts added up (kerning
            // against the ellipsis): one character fewer then.
            if (!cut || total <= s.width + 0.01f || shown == first) break;
            // Steps back to the previous possible cut, not just one code point, so that no
            // grapheme or ligature is split. When nothing is left the ellipsis stands alone, even
            // if it is too wide.
            int previous = shown - 1;
            while (previous > first && !a.breaks[static_cast<size_t>(previous)]) --previous;
            shown = trimSpaces(previous);
        }
        // A line cut at a space leaves that space hanging past its end: it takes no room in the
        // alignment (at the left of a right-to-left line, at the right of any other).
        float hang = 0;
        // Holds only at a soft cut: a line that ends with a line feed or at the end of the text
        // keeps its spaces in the width.
        if (!cut && contentEnd == line.end && line.end < n && IsSpace(text[static_cast<size_t>(line.end - 1)]))
            hang = a.advances[static_cast<size_t>(line.end - 1)];
        line.width = total - hang;
        // Rounded from the exact value for each line, so a fractional line height does not add up
        // its rounding errors down the block.
        line.baseline = std::round(top - m_ascender - li * m_lineHeight);
        line.left = (s.width - line.width) * hfrac;
        m_contentWidth = std::max(m_contentWidth, line.width);
        // For a right-to-left line with a total of 60, a hanging space of 5 and a width of 100 at
        // fraction 1, left is 45 and the pen starts at 40: the space falls outside and the visible
        // text fills 45 to 100.
        const float penStart = line.left - (paragraphLevel % 2 ? hang : 0.0f);

        const size_t local = lineText.size();
        x0.assign(local, kHidden);
        x1.assign(local, -kHidden);
        rtl.assign(local, 0);
        float pen = penStart;
        for (const ShapedGlyph& g : m_shaped) {
            const auto k = static_cast<size_t>(g.cluster);
            // A cluster with several glyphs gets the span that covers all their advances.
            x0[k] = std::min(x0[k], pen);
            x1[k] = std::max(x1[k], pen + g.advance);
            rtl[k] = g.rightToLeft;
            const GlyphInfo& info = g.font->Glyph(g.glyphIndex, s.pixelSize);
            // Glyphs without pixels, such as spaces, only move the pen. The pen keeps its fraction
            // and just the drawn position is rounded, so errors do not build up along the line.
            if (info.width > 0) {
                const float offset = g.font == icons ? IconOffset(s.pixelSize) : 0.0f;
                const float gx = std::round(pen + g.xOffset) + info.bearingX;
                const float gy = line.baseline + offset + std::round(g.yOffset) + info.bearingY - info.height;
                // The ellipsis is not part of the text; its glyphs carry the index of the first
                // code point left out.
                const int index = k < static_cast<size_t>(shown - first) ? first + g.cluster : shown;
                m_glyphs.push_back({g.font, &info, gx, gy, index, g.glyphIndex});
            }
            pen += g.advance;
        }

        // Carets: each cluster's width is shared by the characters in it (more than one in a ligature),
        // counted from its leading edge (the right one in right-to-left text).
        const int drawn = shown - first;
        // Code points without a glyph of their own join the nearest one before them that has one;
        // -1 stands for those with none before them.
        clusterOf.assign(static_cast<size_t>(drawn), -1);
        for (int k = 0, c = -1; k < drawn; ++k) {
            if (x0[static_cast<size_t>(k)] <= x1[static_cast<size_t>(k)]) c = k;
            clusterOf[static_cast<size_t>(k)] = c;
        }
        for (int k = 0; k < drawn;) {
            const int c = clusterOf[static_cast<size_t>(k)];
            int next = k + 1;
            while (next < drawn && clusterOf[static_cast<size_t>(next)] == c) ++next;
            if (c < 0) {
                for (int j = k; j < next; ++j) m_caretX[static_cast<size_t>(first + j)] = penStart;
                k = next;
                continue;
            }
            int characters = 0;
            for (int j = k; j < next; ++j) characters += a.graphemes[static_cast<size_t>(first + j)];
            // Keeps the division below from meeting a zero when the cluster holds no grapheme
            // start.
            characters = std::max(characters, 1);
            const float left = x0[static_cast<size_t>(c)], right = x1[static_cast<size_t>(c)];
            // A ligature of two characters from 10 to 30 gives a share of 10: carets at 10 and 20,
            // or at 30 and 20 when it reads from right to left.
            const float share = (right - left) / static_cast<float>(characters);
            const bool backwards = rtl[static_cast<size_t>(c)];
            int nth = -1;
            for (int j = k; j < next; ++j) {
                const auto at = static_cast<size_t>(first + j);
                // Only a grapheme start moves on to the next share, so a combining mark gets the
                // caret and edges of its base. The first code point counts as 0 in either case.
                if (a.graphemes[at] || nth < 0) ++nth;
                const float lead = backwards ? right - nth * share : left + nth * share;
                m_caretX[at] = lead;
                m_left[at] = backwards ? lead - share : lead;
                m_right[at] = backwards ? lead : lead + share;
            }
            k = next;
        }
        float trailing = penStart;
        if (cut) {
            const auto e = static_cast<size_t>(drawn);
            const float lead = rtl[e] ? x1[e] : x0[e];
            // Carets in the left-out text all stand at the leading edge of the ellipsis, and the
            // one after the line at its far edge.
            for (int j = shown; j < contentEnd; ++j) m_caretX[static_cast<size_t>(j)] = lead;
            trailing = rtl[e] ? x0[e] : x1[e];
        } else if (drawn > 0 && clusterOf[static_cast<size_t>(drawn - 1)] >= 0) {
            const auto c = static_cast<size_t>(clusterOf[static_cast<size_t>(drawn - 1)]);
            trailing = rtl[c] ? x0[c] : x1[c];
        }
        // The caret after the line's last code point (before its line feed, which moves to the next line).
        m_caretX[static_cast<size_t>(contentEnd)] = trailing;
    }
}

// The index after the last code point lies in no half-open range and falls through to the last
// line, which is also where the caret goes after a final line feed.
int TextLayout::CaretLine(int index) const {
    // A caret at a soft line end stands at the start of the next line; one before a line feed stays.
    for (int li = 0; li < static_cast<int>(m_lines.size()); ++li) {
        if (index >= m_lines[li].first && index < m_lines[li].end) return li;
    }
    return m_lines.empty() ? 0 : static_cast<int>(m_lines.size()) - 1;
}

// Relies on Build, which gives m_caretX at least one entry even for an empty text.
Vector2 TextLayout::CaretPosition(int index) const {
    index = std::clamp(index, 0, static_cast<int>(m_caretX.size()) - 1);
    const int li = CaretLine(index);
    const float baseline = m_lines.empty() ? 0.0f : m_lines[li].baseline;
    return {m_caretX[index], baseline};
}

// False inside a grapheme, such as before a combining mark, and for an index out of range.
bool TextLayout::IsCaretStop(int index) const {
    if (index < 0 || index >= static_cast<int>(m_analysis.graphemes.size())) return false;
    return m_analysis.graphemes[static_cast<size_t>(index)] != 0;
}

int TextLayout::IndexAt(const Vector2& point) const {
    if (m_lines.empty()) return 0;
    // The line whose band holds the point's height.
    int li = 0;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        // Baselines fall from line to line, so the last match wins. With an ascender of 19 and
        // baselines at 81 and 57 the limits are 100 and 76: a height of 80 picks the first line,
        // 70 the second. Points above or below the block go to the first or last line.
        if (point.y <= m_lines[i].baseline + m_ascender) li = i;
    }
    const Line& line = m_lines[li];
    int best = line.first;
    float bestDistance = 1e30f;
    int last = line.end;
    // The end index of any line but the last is drawn on the next line, so it is no candidate
    // here. For a line closed by a line feed, the last candidate is the caret before that line
    // feed.
    if (line.end > line.first && li + 1 < static_cast<int>(m_lines.size())) last = line.end - 1;
    for (int i = line.first; i <= last && i < static_cast<int>(m_caretX.size()); ++i) {
        if (!IsCaretStop(i)) continue;
        const float d = std::abs(m_caretX[i] - point.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void TextLayout::RangeSpans(int first, int end, std::vector<Span>& out) const {
    out.clear();
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(m_left.size()) - 1);
    for (int i = first; i < end; ++i) {
        const auto k = static_cast<size_t>(i);
        // Combining marks have the same edges as their base and would only repeat them.
        if (!IsCaretStop(i) || m_left[k] > m_right[k]) continue;
        out.push_back({CaretLine(i), m_left[k], m_right[k]});
    }
    // Characters next to each other in the text may lie apart on screen when directions mix, so
    // they are ordered by position before joining.
    std::sort(out.begin(), out.end(), [](const Span& p, const Span& q) {
        return p.line != q.line ? p.line < q.line : p.x0 < q.x0;
    });
    // Characters side by side become one stretch.
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].line == out[i].line && out[i].x0 <= out[kept - 1].x1 + 0.5f)
            out[kept - 1].x1 = std::max(out[kept - 1].x1, out[i].x1);
        else
            out[kept++] = out[i];
    }
    out.resize(kept);
}

// The widest paragraph counts, with its trailing spaces included.
float TextLayout::MeasureWidth(const std::u32string& text, FontFace face, int pixelSize) {
    Analysis a;
    Analyze(text, face, pixelSize, a);
    float widest = 0;
    for (const Analysis::Paragraph& p : a.paragraphs) {
        float x = 0;
        for (int i = p.first; i < p.end; ++i) x += a.advances[static_cast<size_t>(i)];
        widest = std::max(widest, x);
    }
    return widest;
}

float TextLayout::MeasureHeight(const std::u32string& text, FontFace face, int pixelSize, float width,
                                float lineSpacing) {
    Analysis a;
    std::vector<Line> lines;
    Analyze(text, face, pixelSize, a);
    // Uses the same line breaking as Build, so the number of lines agrees for the same width; a
    // width of 0 leaves only the line feeds to break at.
    BreakLines(text, a, width > 0, width, lines);
    FontMetrics m;
    if (Font* font = FontLibrary::Get().GetFont(face)) {
        m = font->Metrics(pixelSize);
    } else {
        m.ascender = m.lineHeight = static_cast<float>(pixelSize);
    }
    return (static_cast<float>(lines.size()) - 1) * m.lineHeight * lineSpacing + (m.ascender - m.descender);
}

}  // namespace platform
