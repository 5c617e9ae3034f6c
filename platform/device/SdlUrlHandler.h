#pragma once
// Web addresses through SDL_OpenURL, which hands them to the desktop's opener (xdg-open on Linux)
// and to an intent on Android. Without a window (a headless run) nothing is opened and the log says
// which address would have been.
#include <string>

#include "platform/device/UrlHandler.h"

namespace platform {

class SdlUrlHandler : public UrlHandler {
public:
    bool OpenUrl(const std::string& url, std::string& error) override;
};

// The address of a local file ("file:///home/me/a%20b.jpg"): the path with every byte that may not
// stand in a URL path percent-encoded.
std::string FileUrl(const std::string& absolutePath);
// Whether the program shows a window, so that opening something for the user makes sense.
bool HasWindowForUser();
// SDL_OpenURL; false with SDL's reason in `error`.
bool OpenWithSdl(const std::string& url, std::string& error);

}  // namespace platform
