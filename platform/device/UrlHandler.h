#pragma once
// Opens a web address with the device's handler for it (the browser, a store app).
#include <string>

namespace platform {

class UrlHandler {
public:
    virtual ~UrlHandler() = default;
    // False, with what went wrong in `error`, when the address could not be handed over.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
};

}  // namespace platform
