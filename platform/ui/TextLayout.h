#pragma once
// Lays out a run of text in one face and pixel size: line breaks, alignment in a box, glyph places
// and caret stops. All figures are pixels with the origin at the box's bottom-left corner, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"

namespace platform {

class TextLayout {
public:
    struct Settings {
        FontFace face = FontFace::Regular;
        int pixelSize = 16;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;  // multiplies the font's line height
        float width = 0;           // the box, pixels
        float height = 0;
        // Without wrapping: a line wider than the box is shortened to end in an ellipsis that fits.
        bool ellipsis = false;
    };
    struct PlacedGlyph {
        Font* font;
        const GlyphInfo* glyph;  // valid while the atlas keeps its generation
        float x, y;              // bottom-left corner of the bitmap
        int charIndex;
    };
    struct Line {
        int first = 0;  // first code point
        int end = 0;    // one past the last code point (a line feed included)
        float width = 0;
        float left = 0;      // x of the line's start after alignment
        float baseline = 0;  // y of the baseline
    };

    // Lays the text out. Glyphs missing from every font are skipped.
    void Build(const std::u32string& text, const Settings& settings);

    const std::vector<PlacedGlyph>& Glyphs() const { return m_glyphs; }
    const std::vector<Line>& Lines() const { return m_lines; }
    // Widest line and the height of all lines, pixels.
    float ContentWidth() const { return m_contentWidth; }
    float ContentHeight() const { return m_contentHeight; }
    // Where a caret before code point `index` (0..length) stands: x, the line's baseline, the line index.
    Vector2 CaretPosition(int index) const;
    int CaretLine(int index) const;
    float Ascender() const { return m_ascender; }
    float Descender() const { return m_descender; }
    // The caret index nearest to a point in the box.
    int IndexAt(const Vector2& point) const;
    uint32_t AtlasGeneration() const { return m_atlasGeneration; }
    // Whether a line was shortened to end in an ellipsis.
    bool Shortened() const { return m_shortened; }

    // The width of the text with lines broken only at line feeds, and the height of the text broken
    // to fit `width` (no wrapping when width <= 0), pixels.
    static float MeasureWidth(const std::u32string& text, FontFace face, int pixelSize);
    static float MeasureHeight(const std::u32string& text, FontFace face, int pixelSize, float width, float lineSpacing);

private:
    struct Item {
        Font* font;
        const GlyphInfo* glyph;
        float advance;
        float yOffset;
    };
    static void Resolve(const std::u32string& text, FontFace face, int pixelSize, std::vector<Item>& items);
    static void BreakLines(const std::u32string& text, const std::vector<Item>& items, bool wrap, float width,
                           std::vector<Line>& lines);

    std::vector<Item> m_items;
    std::vector<Item> m_ellipsis;  // the ellipsis glyph, when lines may be shortened
    std::vector<PlacedGlyph> m_glyphs;
    std::vector<Line> m_lines;
    std::vector<float> m_caretX;  // per index 0..length
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    float m_ascender = 0;
    float m_descender = 0;
    float m_lineHeight = 0;
    uint32_t m_atlasGeneration = 0;
    bool m_shortened = false;
};

}  // namespace platform
