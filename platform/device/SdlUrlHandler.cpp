/*
 * Opens addresses through SDL when a window exists and otherwise only logs them. The three helper
 * functions also serve the desktop share sheet.
 */
#include "platform/device/SdlUrlHandler.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace platform {

std::string FileUrl(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are read as unsigned, so those of 128 and above still index kHex correctly.
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High half first: a space, 0x20, gives 2 and 0, so "%20".
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool HasWindowForUser() {
    const Display* display = Display::Current();
    return display && !display->IsHeadless();
}

bool OpenWithSdl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SdlUrlHandler::OpenUrl(const std::string& url, std::string& error) {
    if (!HasWindowForUser()) {
        // Returns true with `error` untouched, as nothing was attempted.
        Log::Info("No window to open " + url + " for: nothing opened");
        return true;
    }
    Log::Info("Opening " + url);
    return OpenWithSdl(url, error);
}

}  // namespace platform
