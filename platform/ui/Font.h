#pragma once
// One font face: FreeType rasterises its glyphs into the shared atlas, HarfBuzz shapes text in it.
// The file's bytes are held for as long as the face lives (both libraries read them in place).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/GlyphAtlas.h"

struct hb_blob_t;
struct hb_font_t;

namespace platform {

enum class FontFace { Regular, Medium, Icons };
constexpr int kFontFaceCount = 3;

// Placement of one rasterised glyph, in pixels of the size it was rasterised at.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0;   // bottom-left corner of its bitmap in the atlas
    int width = 0, height = 0;    // bitmap size (0 for blanks)
    int bearingX = 0;             // pen position to the bitmap's left edge
    int bearingY = 0;             // baseline to the bitmap's top edge (up is positive)
    float advance = 0;            // pen movement to the next glyph, unshaped
};

struct FontMetrics {
    float ascender = 0;    // baseline to the top of the line, positive
    float descender = 0;   // baseline to the bottom of the line, negative
    float lineHeight = 0;  // baseline to baseline
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens face `faceIndex` of the font file in `blob` (the font takes a reference of its own); null
    // when FreeType cannot read it. `name` says where it came from in messages.
    static std::unique_ptr<Font> Open(void* freeTypeLibrary, hb_blob_t* blob, int faceIndex, std::string name,
                                      GlyphAtlas& atlas);

    // 0 when the font has no glyph for the code point.
    uint32_t GlyphIndex(char32_t codePoint) const;
    const FontMetrics& Metrics(int pixelSize);
    // The glyph at that size, rasterised into the atlas on first use. Glyphs are known by the font
    // and their index in it, so every shaped form (a joined Arabic letter, a conjunct) is its own.
    // The reference stays valid until the atlas generation changes.
    const GlyphInfo& Glyph(uint32_t glyphIndex, int pixelSize);
    // HarfBuzz's font, scaled so that its positions are 64ths of a pixel at that size.
    hb_font_t* ShapingFont(int pixelSize);
    const std::string& Name() const { return m_name; }
    // Drops the cached glyph places (the atlas was cleared).
    void ForgetGlyphs() { m_glyphs.clear(); }

private:
    Font(void* face, hb_blob_t* blob, hb_font_t* shaping, std::string name, GlyphAtlas& atlas);
    void UseSize(int pixelSize);

    void* m_face;  // FT_Face
    hb_blob_t* m_blob;
    hb_font_t* m_shaping;
    int m_shapingSize = 0;
    std::string m_name;
    GlyphAtlas& m_atlas;
    uint32_t m_atlasGeneration;
    int m_currentSize = 0;
    std::unordered_map<uint64_t, GlyphInfo> m_glyphs;
    std::unordered_map<int, FontMetrics> m_metrics;
};

}  // namespace platform
