#pragma once
// Lays out a text in one face and pixel size: shaping (TextShaper), fonts for every script
// (FontLibrary), line breaks, alignment in a box, glyph places and caret stops. All figures are
// pixels with the origin at the box's bottom-left corner, y up.
//
// Indexes are code points of the text, in reading (logical) order; glyphs and x positions are in
// visual order, so a right-to-left run's first letter stands at its right end. The caret stops only
// between user-perceived characters (Graphemes); inside a ligature its stops share the ligature's width.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextShaper.h"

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
        int charIndex;           // first code point of the glyph's cluster
        uint32_t glyphIndex;     // in its font
    };
    struct Line {
        int first = 0;  // first code point
        int end = 0;    // one past the last code point (a line feed included)
        float width = 0;
        float left = 0;      // x of the line's start after alignment
        float baseline = 0;  // y of the baseline
    };
    // A stretch of one line that a range of the text covers, from x0 to x1 (x0 < x1).
    struct Span {
        int line;
        float x0, x1;
    };

    // Lays the text out. Code points no font has are drawn as the primary font's missing-glyph box.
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
    // The caret index nearest to a point in the box (always a caret stop).
    int IndexAt(const Vector2& point) const;
    // Whether the caret may stand before code point `index` (the start of a user-perceived character, or the end).
    bool IsCaretStop(int index) const;
    // The stretches of the lines that the code points first..end-1 cover, left to right within a line.
    void RangeSpans(int first, int end, std::vector<Span>& out) const;
    uint32_t AtlasGeneration() const { return m_atlasGeneration; }
    // Whether a line was shortened to end in an ellipsis.
    bool Shortened() const { return m_shortened; }

    // The width of the text with lines broken only at line feeds, and the height of the text broken
    // to fit `width` (no wrapping when width <= 0), pixels.
    static float MeasureWidth(const std::u32string& text, FontFace face, int pixelSize);
    static float MeasureHeight(const std::u32string& text, FontFace face, int pixelSize, float width, float lineSpacing);

    // What shaping found for each code point, before lines are broken.
    struct Analysis {
        struct Paragraph {
            int first, end;  // without its line feed
            uint8_t level;   // 1: right to left
        };
        std::vector<Font*> fonts;
        std::vector<uint8_t> levels;
        std::vector<float> advances;   // a cluster's width, on its first code point
        std::vector<uint8_t> graphemes;  // 0..length: where a user-perceived character starts
        std::vector<uint8_t> breaks;     // 0..length: where a line may be cut when a word does not fit
        std::vector<Paragraph> paragraphs;
    };
    static void Analyze(const std::u32string& text, FontFace face, int pixelSize, Analysis& out);

private:
    static void BreakLines(const std::u32string& text, const Analysis& analysis, bool wrap, float width,
                           std::vector<Line>& lines);
    void Place(const std::u32string& text, const Settings& s);

    Analysis m_analysis;
    std::vector<ShapedGlyph> m_shaped;
    std::vector<PlacedGlyph> m_glyphs;
    std::vector<Line> m_lines;
    std::vector<float> m_caretX;  // per index 0..length
    std::vector<float> m_left, m_right;  // per index: the visual extent of its character (right < left: hidden)
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    float m_ascender = 0;
    float m_descender = 0;
    float m_lineHeight = 0;
    uint32_t m_atlasGeneration = 0;
    bool m_shortened = false;
};

}  // namespace platform
