/*
 * Opens a web address with SDL when the current display has a window, and otherwise only logs it
 * and reports success.
 */
#include "platform/device/SdlUrlHandler.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace platform {

bool HasWindowForUser() {
    // No display at all counts as no window.
    const Display* display = Display::Current();
    return display && !display->IsHeadless();
}

bool OpenWithSdl(const std::string& url, std::string& error) {
    // SDL_OpenURL returns 0 on success and -1 on error.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SdlUrlHandler::OpenUrl(const std::string& url, std::string& error) {
    if (!HasWindowForUser()) {
        Log::Info("No window to open " + url + " for: nothing opened");
        return true;
    }
    Log::Info("Opening " + url);
    return OpenWithSdl(url, error);
}

}  // namespace platform
