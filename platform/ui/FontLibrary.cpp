/*
 * Owns the program's fonts and the system fonts opened so far, and picks one for each piece of
 * text. FontForCluster makes the choice, and Resolve applies it to a single code point. Fonts come
 * from GetFont, which reads an asset on first use, or from FallbackFont, which asks the platform
 * for candidate files. Failures are remembered like successes, until SetAsset or SetFallback
 * resets them.
 */
#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Assets.h"

namespace platform {

namespace {

// Indexed by FontFace, so the order must follow the enum: Regular, Medium, Icons.
const char* const kAssetNames[kFontFaceCount] = {"fonts/Roboto-Regular.ttf", "fonts/Roboto-Medium.ttf",
                                                 "fonts/MaterialIcons-Regular.ttf"};

// Code points no font needs a glyph for (joiners, direction marks, variation selectors): the shaper
// hides them.
bool IsDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Glyph index 0 means the font lacks the character. Ignorable code points are passed over, so a
// joiner inside a cluster does not rule a font out.
bool HasAll(const Font* font, std::u32string_view cluster) {
    for (char32_t c : cluster)
        if (!IsDefaultIgnorable(c) && font->GlyphIndex(c) == 0) return false;
    return true;
}

// Spaces, digits and punctuation: characters of no script of their own.
bool IsCommon(char32_t c) {
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_fallback(FontFallback::System()) {
    if (FT_Init_FreeType(reinterpret_cast<FT_Library*>(&m_library)) != 0) {
        Log::Error("FontLibrary: FreeType could not be initialised; no text will be drawn");
        m_library = nullptr;
    }
    for (int i = 0; i < kFontFaceCount; ++i) m_assets[i] = kAssetNames[i];
}

FontLibrary::~FontLibrary() {
    // FT_Done_FreeType also destroys faces still open, so a Font released after it would close its
    // face a second time.
    for (auto& f : m_fonts) f.reset();
    m_systemFonts.clear();
    m_fallback.reset();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

void FontLibrary::SetAsset(FontFace face, std::string name) {
    const int i = static_cast<int>(face);
    m_assets[i] = std::move(name);
    // Pointers that GetFont gave out for this face are dead from here on. Clearing the failed mark
    // lets the new name be tried.
    m_fonts[i].reset();
    m_failed[i] = false;
}

Font* FontLibrary::GetFont(FontFace face) {
    const int i = static_cast<int>(face);
    if (m_fonts[i]) return m_fonts[i].get();
    if (m_failed[i] || !m_library) return nullptr;
    // The asset's bytes move into a blob that the faces read in place and that frees them with the font.
    auto bytes = std::make_unique<std::vector<unsigned char>>();
    if (!Assets::Read(m_assets[i], *bytes)) {
        m_failed[i] = true;  // the asset source has named what it looked for
        return nullptr;
    }
    const auto size = static_cast<unsigned int>(bytes->size());
    const char* data = reinterpret_cast<const char*>(bytes->data());
    // The blob takes over the vector and deletes it with its last reference. Font::Open adds a
    // reference of its own, so the release below leaves the bytes alive on success and frees them
    // on failure.
    hb_blob_t* blob = hb_blob_create(data, size, HB_MEMORY_MODE_READONLY, bytes.release(),
                                     [](void* owned) { delete static_cast<std::vector<unsigned char>*>(owned); });
    m_fonts[i] = Font::Open(m_library, blob, 0, m_assets[i], m_atlas);
    hb_blob_destroy(blob);
    if (!m_fonts[i]) {
        Log::Error("Font could not be read: " + m_assets[i] + " (not a font file FreeType knows)");
        m_failed[i] = true;
    }
    return m_fonts[i].get();
}

void FontLibrary::SetFallback(std::unique_ptr<FontFallback> fallback) {
    m_fallback = std::move(fallback);
    // These entries point at fonts the next line frees, so the two are emptied together.
    m_fallbackFor.clear();
    m_systemFonts.clear();
}

Font* FontLibrary::OpenSystemFont(const SystemFontFile& file) {
    for (SystemFont& known : m_systemFonts)
        if (known.file == file) return known.font.get();
    SystemFont entry{file, nullptr};
    // Mapped, not read: a system font for Chinese is tens of megabytes, of which text touches little.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (blob) {
        entry.font = Font::Open(m_library, blob, file.faceIndex, file.path, m_atlas);
        hb_blob_destroy(blob);
    }
    if (!entry.font) Log::Error("System font could not be read: " + file.path);
    // A file that failed is kept with a null font, so it is neither opened nor logged again.
    // Growing the vector moves only the owning pointers, so Font addresses already handed out stay
    // good.
    m_systemFonts.push_back(std::move(entry));
    return m_systemFonts.back().font.get();
}

Font* FontLibrary::FallbackFont(char32_t codePoint) {
    auto it = m_fallbackFor.find(codePoint);
    if (it != m_fallbackFor.end()) return it->second;
    Font* found = nullptr;
    if (m_fallback && m_library) {
        for (const SystemFontFile& file : m_fallback->FontsFor(codePoint)) {
            Font* font = OpenSystemFont(file);
            if (font && font->GlyphIndex(codePoint) != 0) {
                found = font;
                break;
            }
        }
    }
    m_fallbackFor.emplace(codePoint, found);
    return found;
}

// Unreadable files have a null font in the list, so a null argument can match one and must still
// yield false.
bool FontLibrary::IsFallback(const Font* font) const {
    for (const SystemFont& known : m_systemFonts)
        if (known.font.get() == font) return font != nullptr;
    return false;
}

FontLibrary::Resolved FontLibrary::Resolve(FontFace primary, char32_t codePoint) {
    Font* font = FontForCluster(primary, std::u32string_view(&codePoint, 1), nullptr);
    return {font, font ? font->GlyphIndex(codePoint) : 0};
}

Font* FontLibrary::FontForCluster(FontFace primary, std::u32string_view cluster, Font* previous) {
    Font* main = GetFont(primary);
    if (cluster.empty()) return main;
    const char32_t base = cluster.front();
    // After Arabic text in a system font, a space stays in that font even if the primary face has
    // one too.
    if (previous && IsFallback(previous) && IsCommon(base) && HasAll(previous, cluster)) return previous;
    Font* icons = primary != FontFace::Icons ? GetFont(FontFace::Icons) : nullptr;
    Font* candidates[3] = {main, icons, nullptr};
    // The third slot is still null, so this pass tries only the program's own fonts; a system font
    // is looked up, by the base alone, when they fall short.
    for (Font* font : candidates)
        if (font && HasAll(font, cluster)) return font;
    candidates[2] = FallbackFont(base);
    if (candidates[2] && HasAll(candidates[2], cluster)) return candidates[2];
    // No candidate has the whole cluster, so the first with the base wins, and marks it lacks get
    // glyph 0.
    for (Font* font : candidates)
        if (font && font->GlyphIndex(base) != 0) return font;
    return main;
}

// Reached from Font::Glyph in the middle of a lookup, so the font that is asking can be among
// those emptied.
void FontLibrary::OnAtlasCleared() {
    for (auto& f : m_fonts)
        if (f) f->ForgetGlyphs();
    for (SystemFont& known : m_systemFonts)
        if (known.font) known.font->ForgetGlyphs();
}

}  // namespace platform
