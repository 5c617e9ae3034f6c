#pragma once
// Hands a file to the device's share sheet, where the user picks what receives it (a messenger, mail,
// a gallery). On a phone that is the system's chooser; the desktop has none and shows the file.
#include <string>

namespace platform {

struct ShareRequest {
    std::string path;      // the file to share, an absolute path
    std::string mimeType;  // "image/jpeg"
    std::string subject;   // a title for receivers that take one (mail)
    std::string text;      // a message sent along with the file
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False, with what went wrong in `error`, when the request could not be made.
    virtual bool Share(const ShareRequest& request, std::string& error) = 0;
};

}  // namespace platform
