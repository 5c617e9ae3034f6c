#pragma once
// The process-wide set of fonts and their shared glyph atlas.
//
// The program's own fonts, Roboto for text and the Material Design icon font for icon glyphs, are
// assets ("fonts/Roboto-Regular.ttf", read through Assets). What neither draws comes from the
// system's fonts (FontFallback): Chinese, Arabic, Devanagari and the rest. A font asset that cannot
// be read is named in the log once; text in it is then not drawn.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/FontFallback.h"
#include "platform/ui/GlyphAtlas.h"

namespace platform {

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The asset a face is read from; takes effect the next time the face is needed.
    void SetAsset(FontFace face, std::string name);
    const std::string& AssetName(FontFace face) const { return m_assets[static_cast<int>(face)]; }
    // The face, loaded on first use; null when its asset cannot be read (logged once per name).
    Font* GetFont(FontFace face);
    GlyphAtlas& Atlas() { return m_atlas; }

    // Where fonts for what the program's own fonts lack come from (the platform's by default; null
    // for none). Forgets the system fonts chosen so far.
    void SetFallback(std::unique_ptr<FontFallback> fallback);
    // A system font that draws the code point, opened on first use; null when none does.
    Font* FallbackFont(char32_t codePoint);
    // Whether the font is one of the system's rather than the program's own.
    bool IsFallback(const Font* font) const;

    // The font that draws a code point: the primary face, else the icon font (icons are addressed by
    // their code points inside text), else a system font, else the primary face's missing-glyph box.
    struct Resolved {
        Font* font = nullptr;
        uint32_t glyphIndex = 0;
    };
    Resolved Resolve(FontFace primary, char32_t codePoint);
    // The font for one user-perceived character (a base and its marks) as Resolve chooses it, taking
    // the font that has all of its code points over one that has only the base. Spaces, digits and
    // punctuation stay in the system font of the character before them when it has them, so a run
    // of Arabic or Chinese text is shaped as one.
    Font* FontForCluster(FontFace primary, std::u32string_view cluster, Font* previous);

    // Called when the atlas filled up and was cleared; every font drops its cached glyphs.
    void OnAtlasCleared();

private:
    FontLibrary();
    Font* OpenSystemFont(const SystemFontFile& file);

    void* m_library = nullptr;  // FT_Library
    std::string m_assets[kFontFaceCount];
    std::unique_ptr<Font> m_fonts[kFontFaceCount];
    bool m_failed[kFontFaceCount] = {false, false, false};
    GlyphAtlas m_atlas;
    std::unique_ptr<FontFallback> m_fallback;
    struct SystemFont {
        SystemFontFile file;
        std::unique_ptr<Font> font;  // null: the file could not be read
    };
    std::vector<SystemFont> m_systemFonts;
    std::unordered_map<char32_t, Font*> m_fallbackFor;  // null: no system font has it
};

}  // namespace platform
