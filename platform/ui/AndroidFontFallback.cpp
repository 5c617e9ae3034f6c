/*
 * Asks Android's font matcher which font file it would draw one code point with, and returns that
 * file as a list of at most one entry, or an empty list when built for an API level below 29.
 */
#include "platform/ui/AndroidFontFallback.h"

#include <android/font.h>
#include <android/font_matcher.h>

#include <cstdint>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<FontFallback> FontFallback::System() { return std::make_unique<AndroidFontFallback>(); }

std::vector<SystemFontFile> AndroidFontFallback::FontsFor(char32_t codePoint) {
    std::vector<SystemFontFile> files;
#if __ANDROID_API__ >= 29
    // The matcher takes UTF-16.
    uint16_t text[2];
    uint32_t length = 1;
    if (codePoint >= 0x10000) {
        // Code points above 0xFFFF need a surrogate pair: U+1F600 leaves v = 0xF600, giving 0xD83D
        // and 0xDE00, so length becomes 2.
        const char32_t v = codePoint - 0x10000;
        text[0] = static_cast<uint16_t>(0xD800 + (v >> 10));
        text[1] = static_cast<uint16_t>(0xDC00 + (v & 0x3FF));
        length = 2;
    } else {
        text[0] = static_cast<uint16_t>(codePoint);
    }
    AFontMatcher* matcher = AFontMatcher_create();
    AFontMatcher_setStyle(matcher, AFONT_WEIGHT_NORMAL, false);
    uint32_t runLength = 0;
    AFont* font = AFontMatcher_match(matcher, "sans-serif", text, length, &runLength);
    if (font) {
        files.push_back({AFont_getFontFilePath(font), static_cast<int>(AFont_getCollectionIndex(font))});
        AFont_close(font);
    }
    AFontMatcher_destroy(matcher);
#else
    (void)codePoint;
    // The flag is kept per object, so repeated lookups through one fallback log a single line.
    if (!m_told) {
        Log::Info("AndroidFontFallback: the system's fonts can be asked for from Android 10 on; text the app's own "
                  "fonts cannot draw shows as boxes");
        m_told = true;
    }
#endif
    return files;
}

}  // namespace platform
