#pragma once
// Fonts through FreeType: Roboto for text and the Material Design icon font for icon glyphs.
//
// Files are found at Debian's paths by default. TESSAREL_FONT_DIR (a folder holding the same file
// names, as an Android build ships them) or FontLibrary::SetPath point elsewhere. A font file that
// cannot be opened is named in one error line; text in it is then not drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/GlyphAtlas.h"

namespace platform {

enum class FontFace { Regular, Medium, Icons };
constexpr int kFontFaceCount = 3;

// Placement of one rasterised glyph, in pixels of the size it was rasterised at.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0;   // bottom-left corner of its bitmap in the atlas
    int width = 0, height = 0;    // bitmap size (0 for blanks)
    int bearingX = 0;             // pen position to the bitmap's left edge
    int bearingY = 0;             // baseline to the bitmap's top edge (up is positive)
    float advance = 0;            // pen movement to the next glyph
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

    // 0 when the font has no glyph for the code point.
    uint32_t GlyphIndex(char32_t codePoint) const;
    const FontMetrics& Metrics(int pixelSize);
    // The glyph at that size, rasterised into the atlas on first use. The reference stays valid until
    // the atlas generation changes.
    const GlyphInfo& Glyph(uint32_t glyphIndex, int pixelSize);
    const std::string& Path() const { return m_path; }

private:
    friend class FontLibrary;
    Font(void* face, std::string path, GlyphAtlas& atlas);
    void UseSize(int pixelSize);

    void* m_face;  // FT_Face
    std::string m_path;
    GlyphAtlas& m_atlas;
    uint32_t m_atlasGeneration;
    int m_currentSize = 0;
    std::unordered_map<uint64_t, GlyphInfo> m_glyphs;
    std::unordered_map<int, FontMetrics> m_metrics;
};

// The process-wide set of fonts and their shared glyph atlas.
class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // Where a face is read from; takes effect the next time the face is needed.
    void SetPath(FontFace face, std::string path);
    const std::string& Path(FontFace face) const { return m_paths[static_cast<int>(face)]; }
    // The face, loaded on first use; null when its file cannot be read (logged once per path).
    Font* GetFont(FontFace face);
    GlyphAtlas& Atlas() { return m_atlas; }

    // The font that draws a code point: the primary face, else the icon font (icons are addressed by
    // their code points inside text), else the primary face's missing-glyph box.
    struct Resolved {
        Font* font = nullptr;
        uint32_t glyphIndex = 0;
    };
    Resolved Resolve(FontFace primary, char32_t codePoint);

    // Called when the atlas filled up and was cleared; every font drops its cached glyphs.
    void OnAtlasCleared();

private:
    FontLibrary();
    void* m_library = nullptr;  // FT_Library
    std::string m_paths[kFontFaceCount];
    std::unique_ptr<Font> m_fonts[kFontFaceCount];
    bool m_failed[kFontFaceCount] = {false, false, false};
    GlyphAtlas m_atlas;
};

}  // namespace platform
