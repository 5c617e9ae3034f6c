#pragma once
// Web addresses through SDL_OpenURL, which hands them to an intent on Android (the desktop uses
// DesktopUrlHandler: on Linux SDL_OpenURL waits for xdg-open to end). Without a window nothing is
// opened and the log says which address would have been.
#include <string>

#include "platform/device/UrlHandler.h"

namespace platform {

class SdlUrlHandler : public UrlHandler {
public:
    bool OpenUrl(const std::string& url, std::string& error) override;
};

// Whether the program shows a window, so that opening something for the user makes sense.
bool HasWindowForUser();
// SDL_OpenURL; false with SDL's reason in `error`.
bool OpenWithSdl(const std::string& url, std::string& error);

}  // namespace platform
