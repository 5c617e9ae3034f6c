#pragma once
// Where text finds a font for what the program's own fonts cannot draw (Chinese, Arabic, Hindi, ...):
// the fonts of the system. A platform backend answers which of its font files draw a code point.
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SystemFontFile {
    std::string path;
    int faceIndex = 0;  // the face inside a collection file (.ttc)
    bool operator==(const SystemFontFile&) const = default;
};

class FontFallback {
public:
    virtual ~FontFallback() = default;
    // System font files that may draw `codePoint`, best first; empty when none does. The caller
    // checks each file's own coverage, so an answer may be a guess.
    virtual std::vector<SystemFontFile> FontsFor(char32_t codePoint) = 0;

    // The platform's own: fontconfig on the desktop (FontconfigFallback), the system font matcher
    // on Android (AndroidFontFallback).
    static std::unique_ptr<FontFallback> System();
};

}  // namespace platform
