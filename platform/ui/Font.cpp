/*
 * Keeps a FreeType face and a HarfBuzz font over the same bytes and caches what they yield for
 * each pixel size. ShapingFont hands out the HarfBuzz side, while Glyph turns a glyph index into a
 * bitmap placed in the shared atlas. Metrics and Glyph both go through UseSize first, because the
 * face has only one current size. Cached placements hold for one atlas generation; when the atlas
 * is full, Glyph clears it and has FontLibrary make its fonts forget theirs.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"

namespace platform {

namespace {
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }
}  // namespace

// Null comes back before anything is created, so a failure leaves nothing to free and the caller's
// blob reference untouched. On success the Font owns the face, the shaping font and a blob
// reference of its own.
std::unique_ptr<Font> Font::Open(void* library, hb_blob_t* blob, int faceIndex, std::string name, GlyphAtlas& atlas) {
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FT_Face face = nullptr;
    if (!library || !data || length == 0 ||
        FT_New_Memory_Face(static_cast<FT_Library>(library), reinterpret_cast<const FT_Byte*>(data),
                           static_cast<FT_Long>(length), faceIndex, &face) != 0)
        return nullptr;
    hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned int>(faceIndex));
    hb_font_t* shaping = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    return std::unique_ptr<Font>(new Font(face, hb_blob_reference(blob), shaping, std::move(name), atlas));
}

Font::Font(void* face, hb_blob_t* blob, hb_font_t* shaping, std::string name, GlyphAtlas& atlas)
    : m_face(face), m_blob(blob), m_shaping(shaping), m_name(std::move(name)), m_atlas(atlas),
      m_atlasGeneration(atlas.Generation()) {}

Font::~Font() {
    hb_font_destroy(m_shaping);
    FT_Done_Face(Face(m_face));
    // Last: both faces read the bytes in place.
    hb_blob_destroy(m_blob);
}

uint32_t Font::GlyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(Face(m_face), codePoint); }

hb_font_t* Font::ShapingFont(int pixelSize) {
    if (pixelSize != m_shapingSize) {
        // At size 20 the scale is 1280 units per em, so an advance of half an em comes out as 640,
        // which is 10 pixels.
        hb_font_set_scale(m_shaping, pixelSize * 64, pixelSize * 64);
        m_shapingSize = pixelSize;
    }
    return m_shaping;
}

void Font::UseSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    FT_Set_Pixel_Sizes(Face(m_face), 0, static_cast<FT_UInt>(pixelSize));
    m_currentSize = pixelSize;
}

const FontMetrics& Font::Metrics(int pixelSize) {
    auto it = m_metrics.find(pixelSize);
    if (it != m_metrics.end()) return it->second;
    UseSize(pixelSize);
    const FT_Size_Metrics& m = Face(m_face)->size->metrics;
    FontMetrics metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    metrics.descender = static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    return m_metrics.emplace(pixelSize, metrics).first->second;
}

const GlyphInfo& Font::Glyph(uint32_t glyphIndex, int pixelSize) {
    if (m_atlasGeneration != m_atlas.Generation()) {
        m_glyphs.clear();
        m_atlasGeneration = m_atlas.Generation();
    }
    // Size in the upper 32 bits, glyph index in the lower: glyph 5 at 20 pixels and at 21 are
    // separate entries.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;

    GlyphInfo info;
    UseSize(pixelSize);
    FT_Face face = Face(m_face);
    // A glyph that fails to load is cached with zero size and advance, so it is not tried again
    // until the cache is dropped.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        // A 16.16 fixed-point value, unlike the 26.6 line metrics: 655360 is 10 pixels.
        info.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        info.bearingX = slot->bitmap_left;
        info.bearingY = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            int x = 0, y = 0;
            if (m_atlas.Allocate(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), x, y)) {
                m_atlas.Write(x, y, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.buffer,
                              bitmap.pitch);
                info.atlasX = x;
                info.atlasY = y;
                info.width = static_cast<int>(bitmap.width);
                info.height = static_cast<int>(bitmap.rows);
            } else {
                // The atlas is full at its largest size: start over. Text drawn earlier in this frame
                // may show wrong glyphs for one frame; everything lays itself out again.
                Log::Info("GlyphAtlas: full, clearing it");
                m_atlas.Clear();
                FontLibrary::Get().OnAtlasCleared();
                // Taking the new generation here keeps the repeated call from dropping the cache
                // once more; that call loads the glyph afresh and asks the emptied atlas for room.
                m_atlasGeneration = m_atlas.Generation();
                return Glyph(glyphIndex, pixelSize);
            }
        }
    }
    return m_glyphs.emplace(key, info).first->second;
}

}  // namespace platform
