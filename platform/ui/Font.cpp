/*
 * Renders glyphs with FreeType into a shared atlas and remembers where each one landed, with its
 * measurements, per font and pixel size. FontLibrary opens a face when it is first asked for and
 * Resolve picks the font that has a character; the Font then renders the glyph on its first use. A
 * FreeType face holds one current size, so UseSize must come before any metrics or glyph are read.
 * The atlas's generation number tells a font when its remembered places have become worthless.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Indexed by the FontFace value, as is kDebianFolders, so both must keep the order of that enum.
const char* const kFileNames[kFontFaceCount] = {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "MaterialIcons-Regular.ttf"};
const char* const kDebianFolders[kFontFaceCount] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
    "/usr/share/fonts/truetype/material-design-icons-iconfont",
};

FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

Font::Font(void* face, std::string path, GlyphAtlas& atlas)
    : m_face(face), m_path(std::move(path)), m_atlas(atlas), m_atlasGeneration(atlas.Generation()) {}

Font::~Font() { FT_Done_Face(Face(m_face)); }

uint32_t Font::GlyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(Face(m_face), codePoint); }

void Font::UseSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(Face(m_face), 0, static_cast<FT_UInt>(pixelSize));
    m_currentSize = pixelSize;
}

const FontMetrics& Font::Metrics(int pixelSize) {
    auto it = m_metrics.find(pixelSize);
    if (it != m_metrics.end()) return it->second;
    UseSize(pixelSize);
    const FT_Size_Metrics& m = Face(m_face)->size->metrics;
    FontMetrics metrics;
    // FreeType gives these in 64ths of a pixel: 1216 is 19 pixels. The descender is normally
    // negative, as it lies below the baseline.
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    metrics.descender = static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    return m_metrics.emplace(pixelSize, metrics).first->second;
}

const GlyphInfo& Font::Glyph(uint32_t glyphIndex, int pixelSize) {
    // After the atlas is cleared, remembered positions would point at other glyphs' pixels, so
    // they are dropped before the lookup.
    if (m_atlasGeneration != m_atlas.Generation()) {
        m_glyphs.clear();
        m_atlasGeneration = m_atlas.Generation();
    }
    // The size fills the upper 32 bits and the glyph index the lower, so no two pairs share a key.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;

    GlyphInfo info;
    UseSize(pixelSize);
    FT_Face face = Face(m_face);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        // The unhinted advance in 65536ths of a pixel: 786432 is 12 pixels. It keeps fractions
        // that the rounded advance would lose.
        info.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        info.bearingX = slot->bitmap_left;
        info.bearingY = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph without pixels, such as a space, takes no atlas room but is still stored with
        // its advance. A glyph that fails to load is stored too, so it is not tried again on every
        // use.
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
                // Empties the glyph tables of all open fonts, this one included, so a reference
                // returned by Glyph must not be kept across another call.
                FontLibrary::Get().OnAtlasCleared();
                m_atlasGeneration = m_atlas.Generation();
                return Glyph(glyphIndex, pixelSize);
            }
        }
    }
    return m_glyphs.emplace(key, info).first->second;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(reinterpret_cast<FT_Library*>(&m_library)) != 0) {
        Log::Error("FontLibrary: FreeType could not be initialised; no text will be drawn");
        m_library = nullptr;
    }
    const char* dir = std::getenv("TESSAREL_FONT_DIR");
    for (int i = 0; i < kFontFaceCount; ++i) {
        // A variable that is set but empty counts as unset. It is read once, when the library is
        // built, and then one folder serves every face.
        const std::string folder = (dir && *dir) ? std::string(dir) : std::string(kDebianFolders[i]);
        m_paths[i] = folder + "/" + kFileNames[i];
    }
}

FontLibrary::~FontLibrary() {
    // Faces must be released while the FreeType library still exists; left to the members' own
    // destruction, they would go after it.
    for (auto& f : m_fonts) f.reset();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

void FontLibrary::SetPath(FontFace face, std::string path) {
    const int i = static_cast<int>(face);
    m_paths[i] = std::move(path);
    // Destroys the open font, so pointers from an earlier GetFont for this face become invalid.
    // Clearing the failure mark lets the new path be tried.
    m_fonts[i].reset();
    m_failed[i] = false;
}

Font* FontLibrary::GetFont(FontFace face) {
    const int i = static_cast<int>(face);
    if (m_fonts[i]) return m_fonts[i].get();
    // A failure is remembered, so a missing file is logged once and not looked for again until
    // SetPath.
    if (m_failed[i] || !m_library) return nullptr;
    const std::string& path = m_paths[i];
    std::error_code ec;
    // With the error code, a file system error reads as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Font file not found: " + path +
                   " (set TESSAREL_FONT_DIR to the folder holding " + kFileNames[i] +
                   ", or FontLibrary::SetPath)");
        m_failed[i] = true;
        return nullptr;
    }
    FT_Face ftFace = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &ftFace) != 0) {
        Log::Error("Font file could not be read: " + path);
        m_failed[i] = true;
        return nullptr;
    }
    m_fonts[i].reset(new Font(ftFace, path, m_atlas));
    return m_fonts[i].get();
}

// Index 0 is FreeType's answer for a character the font lacks. Such a character is looked up in
// the icon font next; if that lacks it too, the result stays with the primary font, if it opened,
// and index 0.
FontLibrary::Resolved FontLibrary::Resolve(FontFace primary, char32_t codePoint) {
    Resolved r;
    if (Font* font = GetFont(primary)) {
        r.font = font;
        r.glyphIndex = font->GlyphIndex(codePoint);
        if (r.glyphIndex != 0) return r;
    }
    if (primary != FontFace::Icons) {
        if (Font* icons = GetFont(FontFace::Icons)) {
            const uint32_t index = icons->GlyphIndex(codePoint);
            if (index != 0) return {icons, index};
        }
    }
    return r;
}

void FontLibrary::OnAtlasCleared() {
    for (auto& f : m_fonts)
        if (f) f->m_glyphs.clear();
}

}  // namespace platform
