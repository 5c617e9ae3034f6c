#pragma once
// Opens a web address with the device's handler for it (the browser, a store app).
#include <string>

namespace platform {

class UrlHandler {
public:
    virtual ~UrlHandler() = default;
    // False, with what went wrong in `error`, when the address could not be handed over. Never waits
    // for what opens it.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
    // Once a frame (DeviceServices calls it): a backend with work under way looks after it.
    virtual void Poll() {}
};

}  // namespace platform
