#pragma once
// Shapes a line of text: finds the direction of each part (fribidi, Unicode's bidirectional
// algorithm), splits the line into runs of one font, direction and script, shapes each run with
// HarfBuzz (Arabic letters take their joined forms, Devanagari vowel signs move before their
// consonant, kerning applies) and puts the runs in visual order, left to right.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class Font;

struct ShapedGlyph {
    Font* font = nullptr;
    uint32_t glyphIndex = 0;
    float advance = 0;              // pixels, along the line
    float xOffset = 0, yOffset = 0;  // pixels, from the pen position
    int cluster = 0;                // first code point of the glyph's cluster, an index into the text shaped
    bool rightToLeft = false;
};

class TextShaper {
public:
    // The embedding level of each code point of one paragraph (no line feeds): even left to right,
    // odd right to left. The paragraph's direction comes from its first strong character (left to
    // right when it has none); its level is returned.
    static uint8_t ResolveLevels(std::u32string_view paragraph, std::vector<uint8_t>& levels);

    // Shapes `text` at `pixelSize` with fonts[i] and levels[i] for code point i (nothing beyond the
    // text joins with it; code points without a font are left out) and appends the glyphs to `out`
    // in visual order. White space at the end of the text takes the paragraph's level, as a line's
    // end does. A tab is drawn as four spaces wide.
    static void Shape(std::u32string_view text, std::span<Font* const> fonts, std::span<const uint8_t> levels,
                      uint8_t paragraphLevel, int pixelSize, std::vector<ShapedGlyph>& out);
};

}  // namespace platform
