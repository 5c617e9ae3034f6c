#pragma once
// The desktop's system fonts through fontconfig: the fonts it would choose for sans-serif text that
// holds the code point, in its order of preference (the user's and the distribution's settings).
// Fontconfig is loaded on the first question, so text the program's own fonts draw never waits for it.
#include "platform/ui/FontFallback.h"

namespace platform {

class FontconfigFallback : public FontFallback {
public:
    FontconfigFallback() = default;
    ~FontconfigFallback() override;
    FontconfigFallback(const FontconfigFallback&) = delete;
    FontconfigFallback& operator=(const FontconfigFallback&) = delete;

    std::vector<SystemFontFile> FontsFor(char32_t codePoint) override;

private:
    void* m_config = nullptr;  // FcConfig
    bool m_failed = false;
};

}  // namespace platform
