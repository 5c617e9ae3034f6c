/*
 * Turns code points into positioned glyphs, caret positions and text sizes. Resolve finds a glyph
 * and advance for each code point, BreakLines groups them into lines by those advances, and Build
 * aligns the lines and fills the glyph and caret lists. The caret queries read what the last Build
 * stored, while the static measuring methods repeat only the first two steps or less. Coordinates
 * are pixels from the rectangle's lower-left corner, with y pointing up.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Only these two allow a soft break, so a no-break space holds its words together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Roboto's capitals are 0.711 em tall; icons fill the em square above the baseline. Icons used inside
// text are moved down so that their middle meets the middle of the capitals.
float IconOffset(int pixelSize) { return std::round(0.3555f * pixelSize - 0.5f * pixelSize); }

}  // namespace

// Adds exactly one item per code point, line feeds and unresolved characters included, so items[i]
// belongs to text[i] everywhere else.
void TextLayout::Resolve(const std::u32string& text, FontFace face, int pixelSize, std::vector<Item>& items) {
    FontLibrary& library = FontLibrary::Get();
    items.clear();
    items.reserve(text.size());
    for (char32_t c : text) {
        Item item{nullptr, nullptr, 0, 0};
        if (c == U'\n') {
            items.push_back(item);
            continue;
        }
        FontLibrary::Resolved r = library.Resolve(face, c == U'\t' ? U' ' : c);
        if (r.font) {
            item.font = r.font;
            item.glyph = &r.font->Glyph(r.glyphIndex, pixelSize);
            item.advance = item.glyph->advance;
            // A tab is drawn as a space and takes the width of four.
            if (c == U'\t') item.advance *= 4;
            // Only icons reached from a text face are shifted; at 20 pixels the offset is
            // round(7.11 - 10) = -3.
            if (face != FontFace::Icons && r.font == library.GetFont(FontFace::Icons)) item.yOffset = IconOffset(pixelSize);
        }
        items.push_back(item);
    }
}

// Each line covers the indices from `first` up to but not including `end`, and the next starts at
// that end, so no code point is lost. A line feed belongs to the line it closes.
void TextLayout::BreakLines(const std::u32string& text, const std::vector<Item>& items, bool wrap, float width,
                            std::vector<Line>& lines) {
    lines.clear();
    const int n = static_cast<int>(text.size());
    int start = 0;
    // The comparison includes n so that empty text passes once and still yields one empty line,
    // which gives the caret a place.
    while (start <= n) {
        Line line;
        line.first = start;
        float x = 0;
        float widthAtBreak = 0;
        int lastBreak = -1;  // index of the last space that may end the line
        int i = start;
        bool hardBreak = false;
        for (; i < n; ++i) {
            const char32_t c = text[i];
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            const float advance = items[i].advance;
            // The test on `i > start` gives every wrapped line at least one code point; without
            // it, a glyph wider than the rectangle would loop forever. Spaces may run past the
            // edge and never start a new line by themselves.
            if (wrap && width > 0 && x + advance > width + 0.01f && i > start && !IsSpace(c)) {
                // With advances of 10 and width 35, "ab cd" overflows at c: the line ends after
                // the space, has width 20, and c starts the next one. A word with no space before
                // it is split where it overflows.
                if (lastBreak >= start) {
                    line.end = lastBreak + 1;
                    line.width = widthAtBreak;
                } else {
                    line.end = i;
                    line.width = x;
                }
                break;
            }
            if (IsSpace(c)) {
                widthAtBreak = x;  // a line ending here does not count its space
                lastBreak = i;
            }
            x += advance;
        }
        if (i >= n || hardBreak) {
            line.end = hardBreak ? i + 1 : n;
            // Unlike at a soft break, spaces at the end count towards the width here.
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

void TextLayout::Build(const std::u32string& text, const Settings& s) {
    FontLibrary& library = FontLibrary::Get();
    // Taken before any glyph is resolved, so that a change during the work can be noticed below.
    m_atlasGeneration = library.Atlas().Generation();
    const bool mayShorten = s.ellipsis && !s.wrap && s.width > 0;
    const std::u32string ellipsis = mayShorten ? U"\u2026" : U"";
    Resolve(text, s.face, s.pixelSize, m_items);
    Resolve(ellipsis, s.face, s.pixelSize, m_ellipsis);
    BreakLines(text, m_items, s.wrap, s.width, m_lines);
    // A glyph rasterised above may have cleared the atlas; then lay out again with fresh glyphs.
    if (library.Atlas().Generation() != m_atlasGeneration) {
        // The line breaks are kept, as they hold indices and widths and no glyph pointers.
        m_atlasGeneration = library.Atlas().Generation();
        Resolve(text, s.face, s.pixelSize, m_items);
        Resolve(ellipsis, s.face, s.pixelSize, m_ellipsis);
    }
    // Without a glyph for the ellipsis this stays null and overlong lines are left whole.
    const Item* dots = !m_ellipsis.empty() && m_ellipsis[0].glyph ? &m_ellipsis[0] : nullptr;
    m_shortened = false;

    m_ascender = m_descender = m_lineHeight = 0;
    if (Font* font = library.GetFont(s.face)) {
        const FontMetrics& m = font->Metrics(s.pixelSize);
        m_ascender = m.ascender;
        m_descender = m.descender;
        m_lineHeight = m.lineHeight * s.lineSpacing;
    } else {
        m_ascender = static_cast<float>(s.pixelSize);
        m_lineHeight = static_cast<float>(s.pixelSize) * s.lineSpacing;
    }

    const int lineCount = static_cast<int>(m_lines.size());
    // Line spacing acts only between lines: three lines at a line height of 24, with ascender 19
    // and descender -5, take 2 * 24 + 24 = 72.
    const float blockHeight = (lineCount - 1) * m_lineHeight + (m_ascender - m_descender);
    const float vfrac = VerticalFractionFromTop(s.alignment);
    // Height 100, block 40 and a fraction of 0.5 put the top at 70. A block taller than the
    // rectangle sticks out by the same rule.
    const float top = s.height - (s.height - blockHeight) * vfrac;
    const float hfrac = HorizontalFraction(s.alignment);

    m_contentWidth = 0;
    m_contentHeight = blockHeight;
    m_glyphs.clear();
    // One entry stands before each code point and one more after the last.
    m_caretX.assign(text.size() + 1, 0.0f);
    for (int li = 0; li < lineCount; ++li) {
        Line& line = m_lines[li];
        // The code points drawn: all of the line, or as many as leave room for the ellipsis, without
        // the spaces before it.
        int shown = line.end;
        if (dots && line.width > s.width + 0.01f) {
            float width = 0;
            shown = line.first;
            // With width 50 and all advances 10, four code points fit and the ellipsis takes the
            // last 10. If not even one fits, the ellipsis stands alone.
            while (shown < line.end && text[shown] != U'\n' &&
                   width + m_items[shown].advance + dots->advance <= s.width + 0.01f)
                width += m_items[shown++].advance;
            while (shown > line.first && IsSpace(text[shown - 1])) width -= m_items[--shown].advance;
            line.width = width + dots->advance;
            m_shortened = true;
        }
        // Each baseline is rounded from the exact sum, so fractional line heights do not drift
        // down the block.
        line.baseline = std::round(top - m_ascender - li * m_lineHeight);
        line.left = (s.width - line.width) * hfrac;
        m_contentWidth = std::max(m_contentWidth, line.width);
        float pen = line.left;
        auto place = [&](const Item& item, int index) {
            if (!item.glyph || item.glyph->width <= 0) return;
            // Only the drawn position is rounded; the pen keeps its fraction, so the errors do not
            // add up along the line.
            const float gx = std::round(pen) + item.glyph->bearingX;
            // bearingY reaches from the baseline to the glyph's top, so taking off the height
            // gives the bottom edge.
            const float gy = line.baseline + item.yOffset + item.glyph->bearingY - item.glyph->height;
            m_glyphs.push_back({item.font, item.glyph, gx, gy, index});
        };
        for (int i = line.first; i < line.end; ++i) {
            m_caretX[i] = pen;
            if (i >= shown) continue;  // cut off: the caret stays before the ellipsis
            place(m_items[i], i);
            if (text[i] != U'\n') pen += m_items[i].advance;
        }
        if (shown < line.end) {
            place(*dots, shown);
            // Moves the pen so that the caret at the line's end lands behind the ellipsis.
            pen += dots->advance;
        }
        // The caret after the line's last code point (not after its line feed, which moves to the next line).
        if (line.end > line.first && text[line.end - 1] == U'\n')
            m_caretX[line.end - 1] = pen;
        else
            m_caretX[line.end] = pen;
    }
}

int TextLayout::CaretLine(int index) const {
    // A caret at a soft line end stands at the start of the next line; one before a line feed stays.
    for (int li = 0; li < static_cast<int>(m_lines.size()); ++li) {
        if (index >= m_lines[li].first && index < m_lines[li].end) return li;
    }
    // The index after the last code point lies in no range and falls to the last line.
    return m_lines.empty() ? 0 : static_cast<int>(m_lines.size()) - 1;
}

Vector2 TextLayout::CaretPosition(int index) const {
    index = std::clamp(index, 0, static_cast<int>(m_caretX.size()) - 1);
    const int li = CaretLine(index);
    const float baseline = m_lines.empty() ? 0.0f : m_lines[li].baseline;
    return {m_caretX[index], baseline};
}

int TextLayout::IndexAt(const Vector2& point) const {
    if (m_lines.empty()) return 0;
    // The line whose band holds the point's height.
    int li = 0;
    // Tops descend from line to line, so the last match is the lowest line whose top is not below
    // the point. A point above the text picks the first line, one below it the last.
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        if (point.y <= m_lines[i].baseline + m_ascender) li = i;
    }
    const Line& line = m_lines[li];
    int best = line.first;
    float bestDistance = 1e30f;
    int last = line.end;
    // On any line but the last, the position at `end` already belongs to the next line, so a click
    // beyond the right edge stops one index earlier.
    if (line.end > line.first && li + 1 < static_cast<int>(m_lines.size())) last = line.end - 1;
    for (int i = line.first; i <= last && i < static_cast<int>(m_caretX.size()); ++i) {
        const float d = std::abs(m_caretX[i] - point.x);
        // The strict comparison gives a tie to the lower index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Returns the widest stretch between line feeds, with trailing spaces counted; the last stretch
// has no line feed and is compared on return.
float TextLayout::MeasureWidth(const std::u32string& text, FontFace face, int pixelSize) {
    std::vector<Item> items;
    Resolve(text, face, pixelSize, items);
    float widest = 0, x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') {
            widest = std::max(widest, x);
            x = 0;
        } else {
            x += items[i].advance;
        }
    }
    return std::max(widest, x);
}

// Uses the same line breaking and height formula as Build, so the result matches the laid-out
// block. Only the copied advances are read, so an atlas cleared meanwhile needs no second pass.
float TextLayout::MeasureHeight(const std::u32string& text, FontFace face, int pixelSize, float width,
                                float lineSpacing) {
    std::vector<Item> items;
    std::vector<Line> lines;
    Resolve(text, face, pixelSize, items);
    BreakLines(text, items, width > 0, width, lines);
    FontMetrics m;
    if (Font* font = FontLibrary::Get().GetFont(face)) {
        m = font->Metrics(pixelSize);
    } else {
        m.ascender = m.lineHeight = static_cast<float>(pixelSize);
    }
    return (static_cast<float>(lines.size()) - 1) * m.lineHeight * lineSpacing + (m.ascender - m.descender);
}

}  // namespace platform
