/*
 * Asks fontconfig which installed font files can draw a code point. The first question loads the
 * configuration into m_config and later ones reuse it; each then describes the wanted font in a
 * pattern, has the fonts sorted against it and keeps the first few that pass the checks. A failed
 * load sets m_failed, so it is neither retried nor logged again, and the answer from then on is an
 * empty list.
 */
#include "platform/ui/FontconfigFallback.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Enough to get past a font that claims a code point its outlines lack; the first that has it wins.
constexpr int kMaxCandidates = 3;
}  // namespace

std::unique_ptr<FontFallback> FontFallback::System() { return std::make_unique<FontconfigFallback>(); }

FontconfigFallback::~FontconfigFallback() {
    if (m_config) FcConfigDestroy(static_cast<FcConfig*>(m_config));
}

std::vector<SystemFontFile> FontconfigFallback::FontsFor(char32_t codePoint) {
    std::vector<SystemFontFile> files;
    if (m_failed) return files;
    if (!m_config) {
        m_config = FcInitLoadConfigAndFonts();
        if (!m_config) {
            Log::Error("FontconfigFallback: fontconfig could not be loaded; text the program's own fonts cannot "
                       "draw shows as boxes");
            m_failed = true;
            return files;
        }
    }
    FcConfig* config = static_cast<FcConfig*>(m_config);
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(codePoint));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before the sort: they put the configured aliases and the
    // default values into the pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops fonts that add no coverage beyond the earlier
    // ones, which could leave no second candidate.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    if (sorted) {
        for (int i = 0; i < sorted->nfont && static_cast<int>(files.size()) < kMaxCandidates; ++i) {
            FcPattern* font = sorted->fonts[i];
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            FcBool scalable = FcFalse;
            // The sort ranks by closeness and promises no coverage, so each font is asked for the
            // code point itself.
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, static_cast<FcChar32>(codePoint)))
                continue;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            // A font without an index entry keeps the 0 set above, the first face of its file.
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            files.push_back({reinterpret_cast<const char*>(file), index});
        }
        FcFontSetDestroy(sorted);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return files;
}

}  // namespace platform
