#pragma once
// Android's system fonts (/system/fonts) through its font matcher (AFontMatcher, Android 10 and
// later): the font the system itself would draw the code point with in sans-serif text. Before
// Android 10 there is no such interface; then nothing falls back and the log says so once.
#include "platform/ui/FontFallback.h"

namespace platform {

class AndroidFontFallback : public FontFallback {
public:
    std::vector<SystemFontFile> FontsFor(char32_t codePoint) override;

private:
    [[maybe_unused]] bool m_told = false;  // the log line for older systems
};

}  // namespace platform
